#include "app/shell/startup.h"

#include <cmath>
#include <cstring>

#include "app/shell/commands/file_commands.h"
#include "app/shell/database_links.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/problem_file.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/server_messages.h"
#include "app/shell/text_utilities.h"
#include "app/shell/window_layout.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "globalreg/files/register_files.h"
#include "platform/ini_file.h"
#include "platform/program_log.h"
#include "platform/prompt.h"
#include "platform/text_encoding.h"
#include "problems/collection_file.h"
#include "problems/problem.h"
#include "problems/text_helpers.h"
#include "problems/theme_names.h"
#include "services/options.h"
#include "services/process_services.h"

namespace shell {

uint64_t PhysicalCoreCount = 1;
uint64_t LogicalProcessorCount = 1;

TThreadDefaults DefaultThreadCounts(uint64_t physical, uint64_t logical, uint64_t threads, uint8_t levels) {
    if (physical >= 8 || (physical >= 6 && logical >= 12)) {
        const uint64_t root = uint64_t(std::floor(std::sqrt(double(physical))));
        return {std::max<uint64_t>(4, root), 2};
    }
    return {threads, levels};
}

void NoteSecondInstance(bool second) {
    bSecondInstance = second ? 1 : 0;
    if (!second) return;
    const std::string ini = GetOptionsIniPath();
    const int warn = platform::ReadIniInt(ini, "chess", "WarnAboutSecondInstanceOfProgram", 2);
    WarnAboutSecondInstanceOfProgram = uint8_t(warn);
    if (warn <= 1) return;
    SetLanguageId(platform::ReadIniInt(ini, "chess", "LanguageId", 0));
    platform::ShowMessageBox(
        PickText("Informacja", "Information", "Інформація"),
        PickText("Uwaga:\nPonieważ nie jest to pierwsza działająca obecnie instancja programu, zostanie "
                 "ona otwarta w trybie tylko do odczytu plików .lichess (baza nie będzie uaktualniona o "
                 "pozycje pobrane w trakcie działania tej instancji; p.też Opcje)\n\nPonadto należy "
                 "zachować ostrożność podczas zapisywania pliku problemów (.cp) - choć instancje programu "
                 "wykrywają zmiany spoza programu",
                 "Note:\nProgram will be opened in read-only mode for .lichess files.\n\nAlso particular "
                 "care should be taken while saving problem files (.cp) - although program instances warn "
                 "and suggest sychronization/reload",
                 "Примітка:\nПрограма буде відкрита в режимі лише для читання для файлів .lichess.\n\n"
                 "Також слід бути особливо обережними під час збереження проблемних файлів (.cp) - хоча "
                 "екземпляри програми попереджають і пропонують синхронізацію/перезавантаження"),
        platform::MessageKind::Information);
}

void PrepareStartup(const std::string& startDirectory, const std::string& programPath) {
    SetStartDirectory(startDirectory);
    SetRegisterStartupFolder(startDirectory);
    platform::SetProgramLogDirectory(startDirectory);
    PhysicalCoreCount = GetProcessorCount(false, false);
    LogicalProcessorCount = GetProcessorCount(true, true);
    EngineThreadCount = PhysicalCoreCount;
    // The window has no console: a bad value of the settings is noted in its log.
    for (const TBadOptionValue& bad : ReadOptions())
        platform::WriteGuiLog("%s", BadOptionValueText(GetOptionsIniPath(), bad).c_str());
    // The description links' hosts are settings of the same file.
    ReadDatabaseLinkHosts(GetOptionsIniPath());
    const TThreadDefaults defaults =
        DefaultThreadCounts(PhysicalCoreCount, LogicalProcessorCount, EngineThreadCount.load(), MultithreadingLevels.load());
    EngineThreadCount = defaults.m_nThreads;
    MultithreadingLevels = defaults.m_nLevels;
    // The announcements come before any window; without a message host nothing is sent.
    FetchServerMessages(GetOptionsIniPath());
    platform::WriteGuiLog("Program opened (%s)", programPath.c_str());
}

void LogProgramClose(const std::string& programPath) { platform::WriteGuiLog("Program close (%s)", programPath.c_str()); }

std::string GetDefaultProblemFilePath() { return GetStartDirectory() + "/myChessProblems.cp"; }

void FillThemeNameLookup() {
    for (auto& names : ThemeNameLookup) names.clear();
    for (const TThemeRow& row : ProblemThemeNames()) {
        ThemeNameLookup[0].insert(row[0]);
        ThemeNameLookup[1].insert(row[1]);
        ThemeNameLookup[2].insert(row[2].empty() ? row[1] : row[2]);
    }
}

namespace {

void ShowStartupError(const std::string& text) {
    platform::ShowMessageBox("An error occurred", text, platform::MessageKind::Warning);
}

void ShowFirstProblem() {
    TChessProblem* first = OpenCollection().m_mapProblems.begin()->second.get();
    CurrentProblemId = first->m_nId;
    PushNavigationHistory(first->m_nId);
    TakeSavedProblemState();
    ShowProblemPosition(first->GetStartBoard(), false, false);
    try {
        SetStartPosition(*first->GetStartBoard(), first->m_nPlies, false, nullptr);
    } catch (...) {
    }
    std::string status;
    if (WarnAboutSecondInstanceOfProgram.load() == 1 && bSecondInstance.load() != 0)
        status = PickText("UWAGA: Nie jest to pierwsza działająca instacja programu.\n",
                          "WARNING: This is not the first instance of the program running.\n",
                          "ПРИМІТКА: Це не перша установка програми.\n");
    const size_t count = OpenCollection().m_mapProblems.size();
    status += PickText("Ilość problemów szachowych w pliku: ", "Number of chess problems in this file: ",
                       "Кількість шахових задач у файлі: ") +
              std::to_string(count) + GetFileHintText(count);
    SetStatusText(status);
}

void MakeDefaultProblem() {
    auto problem = std::make_unique<TChessProblem>();
    problem->m_nId = 1;
    TChessboard* board = problem->GetStartBoard();
    std::memset(board->m_aBoard, 0, sizeof board->m_aBoard);
    board->m_aBoard[4] = 0x41;  // white king on e1
    board->m_aBoard[60] = 0x81; // black king on e8
    try {
        SetStartPosition(*board, problem->m_nPlies, true, nullptr);
    } catch (...) {
    }
    {
        std::lock_guard<std::mutex> lock(OpenCollection().m_csLock);
        OpenCollection().m_mapProblems[1] = std::move(problem);
    }
    SetProblemFilePath("");
    CurrentProblemId = 1;
    ShowProblemPosition(OpenCollection().m_mapProblems[1]->GetStartBoard(), false, false);
    TakeSavedProblemState();
    bSetupMode = true;
}

} // namespace

// Keeps the status text of the first problem: the count of problems and the hint stay under the variant.
void ShowStartupMainVariant() {
    if (ShowMainVariant.load()) DisplayMainVariant(false, true, false, false);
}

// The file is read apart and then replaces what was open, so that no
// problem is freed while its board is still the shown one.
void LoadFirstCollection(const std::string& commandLine) {
    try {
        FillThemeNameLookup();
        try {
            const std::string path = commandLine.empty() ? GetDefaultProblemFilePath() : commandLine;
            TProblemCollection fresh;
            LoadProblemFile(path, fresh, commandLine.empty());
            ReplaceOpenCollection(fresh);
            SetProblemFilePath(path);
        } catch (...) {
            const std::string text = WithUnreadableFileReason(
                HandledExceptionText(), commandLine.empty() ? GetDefaultProblemFilePath() : commandLine);
            TProblemCollection none;
            ReplaceOpenCollection(none);
            ShowStartupError(text);
        }
        if (!OpenCollection().m_mapProblems.empty()) ShowFirstProblem();
    } catch (...) {
        ShowStartupError(HandledExceptionText());
    }
    if (OpenCollection().m_mapProblems.empty()) MakeDefaultProblem();
    // The title names the file that is open, also the default one; none when
    // nothing could be read.
    SetWindowTitlePath(OpenCollection().m_sPath);
}

} // namespace shell
