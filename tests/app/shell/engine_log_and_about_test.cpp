#include <gtest/gtest.h>

#include "app/shell/about_text.h"
#include "app/shell/engine_log.h"
#include "chess/board/texts.h"
#include "platform/program_log.h"
#include "support/log_folder.h"
#include "support/movegen_reference.h"
#include "support/temp_dir.h"

namespace app_shell_engine_log_and_about_test {

namespace {

TEST(EngineLog, LineNamesThePositionAndTheMoves) {
    TempDir dir;
    platform::SetProgramLogDirectory(dir.Path());
    TStandaloneBoard board;
    SetUpFen(board, "k7/8/2K5/8/8/8/8/7R w - - 0 1");
    board.m_nPlies = 15;
    shell::LogEngineResult(board, shell::kEngineStopped, "no solution", true);
    shell::LogEngineResult(board, shell::kEngineCompleted, "Rh8", false);
    platform::SetProgramLogDirectory(TestLogFolder());
    const std::string log = ReadWholeFile(dir.File("voruzIDI.log"));
    EXPECT_NE(log.find("k7/8/2K5/8/8/8/8/7R w - - 0 1 #8 (AllSolutions) : Engine stopped: no solution\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(" #8: Engine has completed: Rh8\n"), std::string::npos) << log;
}

TEST(AboutText, VersionLineAndLanguageNote) {
    EXPECT_EQ(shell::AboutVersionLine("Oct  7 2024", "15:01:31"),
              "Ver. 7.3 rev. 981 64bit for (at least) Vista (Oct  7 2024 15:01:31)\n\n");
    const int saved = LanguageId();
    SetLanguageId(1);
    const std::string english = shell::GetAboutText();
    SetLanguageId(0);
    const std::string polish = shell::GetAboutText();
    SetLanguageId(saved);
    EXPECT_NE(english.find("From version 3.0, support for the Ukrainian language"), std::string::npos);
    EXPECT_NE(polish.find("Od wersji 3.0"), std::string::npos);
    EXPECT_NE(polish.find("rev. 981"), std::string::npos);
}

} // namespace

}  // namespace app_shell_engine_log_and_about_test
