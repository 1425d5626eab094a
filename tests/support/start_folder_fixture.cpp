#include "support/start_folder_fixture.h"

#include "app/shell/commands/file_commands.h"
#include "app/shell/problem_file.h"
#include "app/shell/window_state.h"
#include "chess/board/texts.h"
#include "services/options.h"

StartFolderTest::StartFolderTest() : m_sSavedStart(GetStartDirectory()) {}

void StartFolderTest::SetUp() {
    shell::ResetWindowState();
    SetStartDirectory(dir.Path());
    SetLanguageId(1);
}

void StartFolderTest::TearDown() {
    shell::CloseProblemFileWatch();
    shell::ResetWindowState();
    SetStartDirectory(m_sSavedStart);
}

std::string StartFolderTest::OpenFolderFile(const std::string& name, const std::string& text) {
    const std::string path = dir.File(name);
    WriteWholeFile(path, text);
    shell::OpenProblemFile(path, false);
    return path;
}
