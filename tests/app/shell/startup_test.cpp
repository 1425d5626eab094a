#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>

#include "app/dialogs/find_problems.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/database_links.h"
#include "app/shell/problem_file.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/startup.h"
#include "app/shell/text_utilities.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/fen.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/texts.h"
#include "online/tablebase_cache.h"
#include "platform/ini_file.h"
#include "platform/program_log.h"
#include "problems/collection_file.h"
#include "problems/problem.h"
#include "problems/root_move_solver.h"
#include "problems/special_heuristics_names.h"
#include "search/threads/level_scheduler.h"
#include "services/options.h"
#include "support/recording_prompt.h"
#include "support/start_folder_fixture.h"
#include "support/temp_dir.h"

namespace app_shell_startup_test {

using namespace shell;

TEST(StartupThreads, DefaultCountsByProcessor) {
    struct Case {
        uint64_t physical, logical, threads;
        uint8_t levels;
        uint64_t wantThreads;
        uint8_t wantLevels;
    } cases[] = {
        {8, 8, 8, 1, 4, 2},    {6, 12, 6, 0, 4, 2},   {6, 6, 6, 1, 6, 1},    {24, 48, 24, 1, 4, 2},
        {25, 25, 25, 0, 5, 2}, {35, 70, 35, 1, 5, 2}, {36, 36, 36, 1, 6, 2}, {4, 8, 4, 0, 4, 0},
    };
    for (const Case& c : cases) {
        const TThreadDefaults d = DefaultThreadCounts(c.physical, c.logical, c.threads, c.levels);
        EXPECT_EQ(d.m_nThreads, c.wantThreads) << c.physical << "/" << c.logical;
        EXPECT_EQ(d.m_nLevels, c.wantLevels) << c.physical << "/" << c.logical;
    }
}

struct FirstCollection : StartFolderTest {
    RecordingPrompt prompt;
};

TEST_F(FirstCollection, EmptyFolderCreatesTheDefaultFile) {
    LoadFirstCollection("");
    EXPECT_TRUE(std::filesystem::exists(dir.File("myChessProblems.cp")));
    EXPECT_TRUE(prompt.m_Texts.empty());
    ASSERT_EQ(OpenCollection().m_mapProblems.size(), 1u);
    EXPECT_EQ(OpenCollection().m_sPath, dir.File("myChessProblems.cp"));
    ASSERT_NE(CurrentProblem(), nullptr);
    EXPECT_EQ(GetShownBoard(), CurrentProblem()->GetStartBoard());
    const std::string status = GetStatusText();
    EXPECT_EQ(status.rfind("Number of chess problems in this file: 1\n", 0), 0u) << status;
    EXPECT_NE(status.find("sample_problems.cp"), std::string::npos);
    EXPECT_FALSE(HasUnsavedChanges());
    EXPECT_EQ(NavigationHistory, std::vector<uint32_t>{CurrentProblem()->m_nId});
}

TEST_F(FirstCollection, MissingFileGivesOneNewProblemAndNoOpenFile) {
    LoadFirstCollection(dir.File("missing.cp"));
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Captions[0], "An error occurred");
    EXPECT_EQ(prompt.m_Texts[0].rfind("Error opening file: ", 0), 0u) << prompt.m_Texts[0];
    ASSERT_EQ(OpenCollection().m_mapProblems.size(), 1u);
    TChessProblem* problem = CurrentProblem();
    ASSERT_NE(problem, nullptr);
    EXPECT_EQ(problem->m_nId, 1u);
    const TChessboard* board = problem->GetStartBoard();
    for (int square = 0; square < 64; ++square) {
        const uint8_t want = square == 4 ? 0x41 : square == 60 ? 0x81 : 0;
        EXPECT_EQ(board->m_aBoard[square], want) << square;
    }
    EXPECT_TRUE(OpenCollection().m_sPath.empty());
    EXPECT_TRUE(bSetupMode.load());
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing.cp")));
}

std::vector<std::string> g_Titles;
void RecordTitle(const std::string& title) { g_Titles.push_back(title); }

// The box says why a file cannot be read, and the title names the file that
// is open: none after a failed start, the default file when none was given,
// and the whole path however the file was named.
TEST_F(FirstCollection, TheTitleNamesTheOpenFileAndTheBoxWhyNoneIs) {
    SetWindowTitleHook(&RecordTitle);
    g_Titles.clear();
    LoadFirstCollection(dir.File("missing.cp"));
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "Error opening file: " + dir.File("missing.cp") + "\nThere is no such file.");
    EXPECT_EQ(g_Titles, std::vector<std::string>{""});

    std::filesystem::create_directory(dir.File("sub"));
    LoadFirstCollection(dir.File("sub"));
    EXPECT_EQ(prompt.m_Texts.back(), "Error opening file: " + dir.File("sub") + "\nIt is a folder, not a file.");
    SetLanguageId(0);
    LoadFirstCollection(dir.File("missing.cp"));
    SetLanguageId(1);
    EXPECT_EQ(prompt.m_Texts.back().substr(prompt.m_Texts.back().rfind('\n')), "\nNie ma takiego pliku.");

    g_Titles.clear();
    LoadFirstCollection("");
    LoadFirstCollection(dir.File("sub/../myChessProblems.cp"));
    EXPECT_EQ(g_Titles, (std::vector<std::string>{dir.File("myChessProblems.cp"), dir.File("myChessProblems.cp")}));
    SetWindowTitleHook(nullptr);
}

// An online answer is handled under the display lock; a collection read in
// meanwhile, readable or not, must not free the board the answer compares
// with. The answer comes while the replacement has had time to reach the old
// problems: it finds the board still shown, or none.
TEST_F(FirstCollection, AnAnswerDuringTheReplacementReadsNoFreedBoard) {
    const std::string readable = dir.File("one.cp"); // problem 1, as the default problem
    CreateNewProblemFile(readable, nullptr, 0);
    for (const std::string& next : {dir.File("missing.cp"), readable}) {
        SCOPED_TRACE(next);
        LoadFirstCollection(dir.File("missing.cp"));
        ASSERT_NE(GetShownBoard(), nullptr);
        const std::string fen = GetFENString(*GetShownBoard(), false);
        std::future<void> replaced;
        {
            std::lock_guard<std::recursive_mutex> answering(DisplayLock);
            replaced = std::async(std::launch::async, [&] { LoadFirstCollection(next); });
            replaced.wait_for(std::chrono::milliseconds(300));
            OnTablebaseAnswer(fen.c_str(), 1);
        }
        replaced.get();
        ASSERT_NE(CurrentProblem(), nullptr);
        EXPECT_EQ(GetShownBoard(), CurrentProblem()->GetStartBoard());
    }
}

// The first problem's main variant is shown last, once the window is
// ready: reading the collection leaves the start position and its status
// text, and the variant then comes under that text, taken back onto the
// redo list.
TEST_F(FirstCollection, TheMainVariantComesAfterTheStatusText) {
    const uint8_t saved = ShowMainVariant.load();
    ShowMainVariant = 1;
    const std::string path = dir.File("variant.cp");
    WriteWholeFile(path, "UTF-8\n1 #2\n//!VARIANTS\n//!{Main variant} Qd1-h5 Ke8-d8 Qh5-f7\n//!ENDVARIANTS\n"
                         "{\n\tWhite: Ke1, Qd1\n\tBlack: Ke8\n}\n");
    LoadFirstCollection(path);
    ASSERT_NE(CurrentProblem(), nullptr);
    EXPECT_FALSE(HasRedoMoves(CurrentProblem()->m_nId));
    const std::string status = GetStatusText();
    EXPECT_EQ(status.rfind("Number of chess problems in this file: 1", 0), 0u) << status;
    ShowStartupMainVariant();
    EXPECT_TRUE(HasRedoMoves(CurrentProblem()->m_nId));
    EXPECT_EQ(GetShownBoard(), CurrentProblem()->GetStartBoard());
    EXPECT_EQ(GetStatusText(), status);
    EXPECT_TRUE(prompt.m_Texts.empty());
    ShowMainVariant = saved;
}

// A second instance: with the warning setting 2 (the default) the note comes
// in a box, in the options file's language (Polish when it names none);
// with 1 the status text begins with the warning line; with 0 neither. In
// every case the online answers' cache writes no file.
TEST_F(FirstCollection, ASecondInstanceWarnsAsItsSettingSaysAndWritesNoCache) {
    const struct {
        const char* m_sSetting; // nullptr: no key in the file
        size_t m_nBoxes;
        bool m_bStatusLine;
    } cases[] = {{nullptr, 1, false}, {"2", 1, false}, {"7", 1, false}, {"1", 0, true}, {"0", 0, false}};
    const std::string ini = GetOptionsIniPath();
    const std::string cache = dir.File("answers.lichess");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_sSetting ? c.m_sSetting : "none");
        std::filesystem::remove(ini);
        if (c.m_sSetting)
            platform::WriteIniString(ini, "chess", "WarnAboutSecondInstanceOfProgram", c.m_sSetting);
        prompt.m_Texts.clear();
        NoteSecondInstance(true);
        ASSERT_EQ(prompt.m_Texts.size(), c.m_nBoxes);
        if (c.m_nBoxes) EXPECT_EQ(prompt.m_Texts[0].rfind("Uwaga:\nPonieważ nie jest to pierwsza", 0), 0u);
        SetLanguageId(1);
        LoadFirstCollection("");
        const std::string status = GetStatusText();
        EXPECT_EQ(status.rfind("WARNING: This is not the first instance of the program running.\n", 0) == 0,
                  c.m_bStatusLine)
            << status;
        TLiChessResult answer;
        answer.m_nMoveCount = 0; // a record the first instance would write
        EXPECT_FALSE(AppendLiChessCacheRecord("4k3/8/8/8/8/8/8/4K2R_w_-_-_0_1", answer, cache));
        EXPECT_FALSE(std::filesystem::exists(cache));
    }
    NoteSecondInstance(false);
    TLiChessResult answer;
    answer.m_nMoveCount = 0;
    EXPECT_TRUE(AppendLiChessCacheRecord("4k3/8/8/8/8/8/8/4K2R_w_-_-_0_1", answer, cache));
    WarnAboutSecondInstanceOfProgram = 2;
}

TEST_F(FirstCollection, EditsAreUnsavedUntilTheStateIsTaken) {
    LoadFirstCollection("");
    CurrentProblem()->m_sDescription = L"changed";
    EXPECT_TRUE(HasUnsavedChanges());
    TakeSavedProblemState();
    EXPECT_FALSE(HasUnsavedChanges());
    TakeSavedProblemState(true);
    EXPECT_TRUE(HasUnsavedChanges()); // a new problem counts as unsaved
}

TEST_F(FirstCollection, NavigationHistoryCutsWhatLayAhead) {
    EXPECT_EQ(PushNavigationHistory(1), 0);
    EXPECT_EQ(PushNavigationHistory(2), 1);
    EXPECT_EQ(PushNavigationHistory(3), 2);
    NavigationPosition = 0;
    EXPECT_EQ(PushNavigationHistory(9), 1);
    EXPECT_EQ(NavigationHistory, (std::vector<uint32_t>{1, 9}));
}

// Another program writes the file again in place, its last-write time two
// seconds on (file times have the resolution of the kernel's tick).
void RewriteLater(const std::string& path) {
    const auto time = std::filesystem::last_write_time(path);
    WriteWholeFile(path, ReadWholeFile(path));
    std::filesystem::last_write_time(path, time + std::chrono::seconds(2));
}

// Another program rewrites the open file: one box per change of the last-write
// time, none while something reads the collection, and a reload on Yes.
TEST_F(FirstCollection, OutsideChangeOffersReloadOrWarns) {
    const std::string path = dir.File("two.cp");
    CreateNewProblemFile(path, nullptr, 2);
    LoadFirstCollection(path);
    ASSERT_EQ(OpenCollection().m_mapProblems.size(), 1u);
    prompt.m_Texts.clear();
    EXPECT_FALSE(PollProblemFileChange(false)); // nothing happened yet

    TProblemCollection twoProblems;
    LoadProblemFile(path, twoProblems, false);
    auto copy = std::make_unique<TChessProblem>(*twoProblems.m_mapProblems.begin()->second);
    copy->m_nId = 2;
    twoProblems.m_mapProblems[2] = std::move(copy);
    WriteProblemFile(path, twoProblems);
    RewriteLater(path);

    EXPECT_FALSE(PollProblemFileChange(true)); // a solve runs: not yet
    EXPECT_TRUE(prompt.m_Texts.empty());
    prompt.m_bAnswer = false;
    EXPECT_TRUE(PollProblemFileChange(false));
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_NE(prompt.m_Texts[0].find("Do you want to reload the file?"), std::string::npos);
    EXPECT_EQ(OpenCollection().m_mapProblems.size(), 1u);
    EXPECT_FALSE(PollProblemFileChange(false)); // the same change asks once

    // With unsaved changes only a warning; with none and Yes, the reload.
    CurrentProblem()->m_sDescription = L"edited";
    RewriteLater(path);
    EXPECT_TRUE(PollProblemFileChange(false));
    ASSERT_EQ(prompt.m_Texts.size(), 2u);
    EXPECT_NE(prompt.m_Texts[1].find("Any unsaved changes will be lost"), std::string::npos);
    EXPECT_EQ(OpenCollection().m_mapProblems.size(), 1u);

    TakeSavedProblemState();
    prompt.m_bAnswer = true;
    RewriteLater(path);
    EXPECT_TRUE(PollProblemFileChange(false));
    EXPECT_EQ(OpenCollection().m_mapProblems.size(), 2u);
    EXPECT_EQ(CurrentProblemId.load(), 1u);
    EXPECT_EQ(GetStatusText().rfind("The opened file contains 2 chess problem(s)", 0), 0u);
}

TEST_F(FirstCollection, FailedReloadKeepsTheProblemsAsUnsaved) {
    const std::string path = dir.File("one.cp");
    CreateNewProblemFile(path, nullptr, 2);
    LoadFirstCollection(path);
    // An empty file, then one cut short: the reader refuses both and the old problem stays.
    for (const char* text : {"", "UTF-8\n"}) {
        WriteWholeFile(path, text);
        prompt.m_Texts.clear();
        ReloadProblemFile();
        ASSERT_EQ(prompt.m_Texts.size(), 1u);
        EXPECT_EQ(prompt.m_Captions[0], "An error occurred");
        EXPECT_EQ(OpenCollection().m_mapProblems.size(), 1u);
        EXPECT_NE(CurrentProblem(), nullptr);
        EXPECT_TRUE(HasUnsavedChanges());
    }
}

// A reload forgets the last search whole: its matches, the place among them
// and its criteria all belong to the text that was read before.
TEST_F(FirstCollection, ReloadForgetsTheLastSearch) {
    const std::string path = dir.File("one.cp");
    CreateNewProblemFile(path, nullptr, 2);
    LoadFirstCollection(path);
    for (const char* text : {static_cast<const char*>(nullptr), ""}) { // a reload that succeeds, then one that fails
        if (text) WriteWholeFile(path, text);
        dialogs::TFindResults& results = dialogs::FindResults();
        results.m_Matches = {1};
        results.m_nIndex = 3;
        results.m_CriteriaLines = {"Stipulation: #2"};
        ReloadProblemFile();
        EXPECT_TRUE(results.m_Matches.empty());
        EXPECT_EQ(results.m_nIndex, 0u);
        EXPECT_TRUE(results.m_CriteriaLines.empty());
    }
}

TEST_F(FirstCollection, ScalingWarningOncePerRunAndNoForGood) {
    const uint8_t saved = ScalingWarningDismissed.load();
    ScalingWarningDismissed = 0;
    CheckScalingWarning(); // nothing measured: no box
    EXPECT_TRUE(prompt.m_Texts.empty());
    g_bScalingDetected = true;
    prompt.m_bAnswer = true; // "Yes": ask again at the next start
    CheckScalingWarning();
    CheckScalingWarning();
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_NE(prompt.m_Texts[0].find("Select 'No'"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("options.ini")));
    g_bScalingWarningShown = false; // the next run
    prompt.m_bAnswer = false;
    CheckScalingWarning();
    EXPECT_EQ(prompt.m_Texts.size(), 2u);
    EXPECT_EQ(platform::ReadIniString(dir.File("options.ini"), "chess", "ScalingWarningDismissed", ""), "1");
    g_bScalingWarningShown = false;
    CheckScalingWarning();
    EXPECT_EQ(prompt.m_Texts.size(), 2u);
    ScalingWarningDismissed = saved;
}

// The start-up reads the hosts of the description links from the options
// file beside the settings (in a child process: the start-up sets the
// process-wide settings).
TEST(StartupOptionsDeathTest, DescriptionLinkHostsAreReadAtStartUp) {
    TempDir dir;
    platform::WriteIniString(dir.File("options.ini"), "chess", "LinkHostY", "y.example");
    EXPECT_EXIT(
        {
            PrepareStartup(dir.Path(), "brenvolt-window");
            std::exit(GetDatabaseLinkHost('Y') == "y.example" && GetDatabaseLinkHost('P').empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The window has no console: a bad value of the settings is noted in the
// program log of the start folder, in the file's language.
TEST(StartupOptionsDeathTest, BadOptionValuesAreNotedInTheProgramLog) {
    TempDir dir;
    platform::WriteIniString(dir.File("options.ini"), "chess", "LanguageId", "2");
    platform::WriteIniString(dir.File("options.ini"), "chess", "MaxMemRatioForTempReg", "256");
    EXPECT_EXIT(
        {
            PrepareStartup(dir.Path(), "brenvolt-window");
            const std::string log = ReadWholeFile(platform::ProgramLogPath());
            const bool noted = log.find("options.ini: \u0437\u043d\u0430\u0447\u0435\u043d\u043d\u044f \"256\" "
                                        "\u043a\u043b\u044e\u0447\u0430 MaxMemRatioForTempReg") != std::string::npos;
            std::exit(noted && MaxMemRatioForTempReg.load() == 20 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ProblemClock, CountsAndShowsSeconds) {
    ResetWindowState();
    CurrentProblemId = 7;
    EXPECT_FALSE(ResetProblemClock(7));
    for (int i = 0; i < 3661; ++i)
        ProblemClockTimerProc(7);
    EXPECT_EQ(ProblemClockSeconds(7), 3661);
    EXPECT_EQ(ClockText(), "1:01:01");
    ProblemClockTimerProc(8); // another problem's clock does not draw
    EXPECT_EQ(ClockText(), "1:01:01");
    EXPECT_EQ(DrawElapsedTime(59), "0:59");
    // Each problem shows its own clock, whichever ticked last.
    EXPECT_EQ(ShowProblemClock(7), "1:01:01");
    EXPECT_EQ(ClockText(), "1:01:01");
    ResetProblemClock(8);
    EXPECT_EQ(ShowProblemClock(8), "0:00");
    EXPECT_EQ(ClockText(), "0:00");
    ResetProblemClock(7);
    EXPECT_EQ(ProblemClockSeconds(7), 0);
    CurrentProblemId = 0;
}

TEST(ProgressStrip, StatusTextHidesTheLineAndGeneratorReports) {
    ResetWindowState();
    g_ProgressLines.resize(2);
    SetStatusText("hello");
    EXPECT_TRUE(g_bStatusMessageShown);
    EXPECT_TRUE(g_ProgressLines.empty());
    GeneratorProgressCallback(5, 12.5, true, -1);
    EXPECT_NE(GetStatusText().find("Searching for #5 (b): 12.50%"), std::string::npos) << GetStatusText();
    EXPECT_EQ(GetStatusText().rfind("TR=0MB", 0), 0u);
    GeneratorProgressCallback(7, 50, false, 4);
    EXPECT_NE(GetStatusText().find("Searching for #7 (of at least #4) : 50.00%"), std::string::npos);
}

// e2-e4 e7-e5 played below a root of 7 plies; the engine reports the node after them.
TEST(ProgressStrip, EngineReportsOfTheCurrentProblemOnly) {
    ResetWindowState();
    ResetEngineProgress();
    auto owned = std::make_unique<TChessProblem>();
    owned->m_nId = 3;
    TChessboard* root = owned->m_pBoard;
    root->m_nRootPlies = root->m_nPlies = 7;
    root->m_aBoard[12] = 0x42;
    root->m_aBoard[52] = 0x82;
    TChessboard a = *root, b{}, c{};
    a.m_pPrev = root;
    a.m_nPlies = 6;
    a.m_aBoard[12] = 0;
    a.m_aBoard[28] = 0x42;
    a.m_LastMove = MakeMove4(12, 28);
    b = a;
    b.m_pPrev = &a;
    b.m_nPlies = 5;
    b.m_aBoard[52] = 0;
    b.m_aBoard[36] = 0x82;
    b.m_LastMove = MakeMove4(52, 36);
    c = b;
    c.m_pPrev = &b;
    c.m_nPlies = 4;
    OpenCollection().m_mapProblems[3] = std::move(owned);

    SetStatusText("status");
    OnEngineProgress(&c, "Solving"); // not the current problem
    EXPECT_TRUE(g_bStatusMessageShown);
    CurrentProblemId = 3;
    OnEngineProgress(&c, "Solving");
    EXPECT_FALSE(g_bStatusMessageShown);
    EXPECT_EQ(g_ProblemProgressText, "Solving");
    ASSERT_EQ(g_ProgressLines.size(), 2u);
    EXPECT_EQ(g_ProgressLines[0].m_strText, "e2-e4");
    SetStatusText("again");
    OnEngineProgress(&c, "Solving"); // within half a second: ignored
    EXPECT_TRUE(g_bStatusMessageShown);

    // The pointer over a drawn move shows its position; off the strip nothing.
    OnEngineProgress(nullptr, nullptr);
    g_bStatusMessageShown = false;
    g_ProgressLines.resize(2);
    const int32_t rect[4] = {100, 0, 130, 12};
    std::copy(rect, rect + 4, g_ProgressLines[1].m_aRect);
    std::fill(std::begin(g_ProgressLines[1].m_aBoard), std::end(g_ProgressLines[1].m_aBoard), 0);
    g_ProgressLines[1].m_aBoard[36] = 0x82;
    EXPECT_TRUE(HitTestProgressPanel(55 + 110, 470 + 5));
    EXPECT_EQ(g_nHoveredLine, 1);
    EXPECT_EQ(g_HoveredLineBoard[36], 0x82);
    EXPECT_FALSE(HitTestProgressPanel(10, 10));
    EXPECT_EQ(g_nHoveredLine, -1);
    ResetWindowState();
    ResetEngineProgress();
}

// A hovered line stands for its move: the board shows the position after it,
// the list beside it holds the moves of the node it was played from (White's
// first moves for e2-e4, not Black's replies), with the lowest open move and
// the one being analysed, and its label is the move number or, with the
// numbering box ticked, the plies left before it.
TEST(ProgressStrip, HoveredLineShowsItsMoveAndTheMovesOfItsLevel) {
    ResetWindowState();
    ResetEngineProgress();
    auto owned = std::make_unique<TChessProblem>();
    owned->m_nId = 5;
    owned->SetThreadCount(1); // the root's moves are in the thread's own tables
    TChessboard* root = owned->m_pBoard;
    root->m_nRootPlies = root->m_nPlies = 7;
    root->m_aBoard[12] = 0x42;
    root->m_aBoard[11] = 0x42;
    root->m_aBoard[52] = 0x82;
    TChessboard a = *root, b{}, c{};
    a.m_pPrev = root;
    a.m_nPlies = 6;
    a.m_aBoard[12] = 0;
    a.m_aBoard[28] = 0x42;
    a.m_LastMove = MakeMove4(12, 28);
    b = a;
    b.m_pPrev = &a;
    b.m_nPlies = 5;
    b.m_aBoard[52] = 0;
    b.m_aBoard[36] = 0x82;
    b.m_LastMove = MakeMove4(52, 36);
    c = b;
    c.m_pPrev = &b;
    c.m_nPlies = 4;
    TSearchData& data = *root->m_pSearchData;
    TMove white[3] = {MakeMove4(11, 27), MakeMove4(12, 28), MakeMove4(12, 20)};
    TMove black[2] = {MakeMove4(52, 36), MakeMove4(52, 44)};
    data.m_apMoveList[7] = white;
    data.m_aMoveCount[7] = 3;
    data.m_aMoveIndex[7] = 1;  // d2-d4 is done
    data.m_aMoveIndex2[7] = 2; // e2-e3 is being analysed, e2-e4 still open
    data.m_apMoveList[6] = black;
    data.m_aMoveCount[6] = 2;
    data.m_aMoveIndex[6] = data.m_aMoveIndex2[6] = 0;
    OpenCollection().m_mapProblems[5] = std::move(owned);
    CurrentProblemId = 5;

    g_nHoveredLine = 0; // e2-e4
    OnEngineProgress(&c, "Solving");
    ASSERT_EQ(g_ProgressLines.size(), 2u);
    EXPECT_EQ(g_HoveredLineBoard[28], 0x42) << "the pawn stands on e4";
    EXPECT_EQ(g_HoveredLineBoard[12], 0);
    ASSERT_EQ(g_RootMoves.m_Moves.size(), 3u);
    EXPECT_EQ(RootMoveText(g_RootMoves.m_Moves[0]), "d2-d4 ");
    EXPECT_EQ(g_RootMoves.m_nDone, 1);
    EXPECT_EQ(g_RootMoves.m_nCurrent, 2);
    EXPECT_EQ(RootMoveColour(1, 1, g_RootMoves), 0xFF8000u) << "open while a later move is analysed";
    EXPECT_EQ(ProgressLineLabel(g_ProgressLines[0], false), 1);
    EXPECT_EQ(ProgressLineLabel(g_ProgressLines[0], true), 7);

    data.m_apMoveList[7] = data.m_apMoveList[6] = nullptr;
    data.m_aMoveCount[7] = data.m_aMoveCount[6] = 0;
    ResetWindowState();
    ResetEngineProgress();
}

// On root-move threads a worker's split gives its root-move list away: the
// root's moves come from the solver's queue, with each move's state.
TEST(ProgressStrip, HoveredRootMoveListsTheSolversQueue) {
    ResetWindowState();
    ResetEngineProgress();
    auto owned = std::make_unique<TChessProblem>();
    owned->m_nId = 6;
    owned->SetThreadCount(4);
    TRootMoveSolver* solver = owned->RootSolver();
    ASSERT_NE(solver, nullptr);
    TChessboard* root = owned->m_pBoard;
    root->m_nRootPlies = root->m_nPlies = 7;
    root->m_aBoard[12] = 0x42;
    root->m_aBoard[11] = 0x42;
    for (const TMove& m : {MakeMove4(11, 27), MakeMove4(12, 28)})
        solver->AddRootMove(m);
    solver->m_aMoveTaken = {1, 1};
    solver->m_aMoveResult = {0, 254}; // d2-d4 refuted, e2-e4 being searched
    TChessboard a = *root, b{};
    a.m_pPrev = root;
    a.m_nPlies = 6;
    a.m_aBoard[12] = 0;
    a.m_aBoard[28] = 0x42;
    a.m_LastMove = MakeMove4(12, 28);
    b = a;
    b.m_pPrev = &a;
    b.m_nPlies = 5;
    TSearchData& data = *root->m_pSearchData;
    data.m_apMoveList[7] = nullptr; // given away by a split
    data.m_aMoveIndex[7] = data.m_aMoveIndex2[7] = 1;
    OpenCollection().m_mapProblems[6] = std::move(owned);
    CurrentProblemId = 6;
    g_nHoveredLine = 0;
    OnEngineProgress(&b, "Solving");
    ASSERT_EQ(g_RootMoves.m_Moves.size(), 2u);
    EXPECT_EQ(RootMoveText(g_RootMoves.m_Moves[1]), "e2-e4 ");
    EXPECT_EQ(g_RootMoves.m_nCurrent, 1);
    ASSERT_TRUE(g_RootMoves.m_bStatusValid);
    EXPECT_EQ(g_RootMoves.m_Result, (std::vector<uint8_t>{0, 0})) << "no result yet is no key";
    EXPECT_EQ(RootMoveColour(1, 1, g_RootMoves), 0x000000u);
    ResetWindowState();
    ResetEngineProgress();
}

// The strip's figures belong to the solve that reported them: none before a
// report, and none over another problem while that solve goes on.
TEST(ProgressStrip, FiguresOnlyOverTheProblemThatIsSolved) {
    ResetWindowState();
    ResetEngineProgress();
    for (uint32_t id : {1u, 3u}) {
        auto problem = std::make_unique<TChessProblem>();
        problem->m_nId = id;
        problem->m_pBoard->m_nRootPlies = problem->m_pBoard->m_nPlies = 7;
        OpenCollection().m_mapProblems[id] = std::move(problem);
    }
    CurrentProblemId = 3;
    EXPECT_FALSE(ProgressOfCurrentProblem()) << "nothing reported yet";
    TChessboard* root = OpenCollection().m_mapProblems[3]->m_pBoard;
    TChessboard child = *root;
    child.m_pPrev = root;
    child.m_nPlies = 6;
    OnEngineProgress(&child, "Solving");
    EXPECT_TRUE(ProgressOfCurrentProblem());
    CurrentProblemId = 1; // left for problem 1, the solve of 3 going on
    EXPECT_FALSE(ProgressOfCurrentProblem());
    ShowNextProgressReportAtOnce();
    OnEngineProgress(&child, "Solving");
    EXPECT_FALSE(ProgressOfCurrentProblem()) << "problem 3's reports stay off problem 1's strip";
    CurrentProblemId = 3;
    EXPECT_TRUE(ProgressOfCurrentProblem());
    ResetWindowState();
    ResetEngineProgress();
}

// A report below the root carries the search's pass letter and numbers its
// thread by the root-move solver's per-level cap; the generator's status
// line counts the current problem's temporary register.
TEST(ProgressStrip, ReportsCarryPassLetterThreadOrdinalAndRegister) {
    ResetWindowState();
    ResetEngineProgress();
    auto owned = std::make_unique<TChessProblem>();
    owned->m_nId = 4;
    owned->SetThreadCount(4);
    owned->m_nMultithreadingLevels = 3;
    owned->RootSolver()->m_nPrevThreadCount = 2;
    TChessboard* root = owned->m_pBoard;
    root->m_nRootPlies = root->m_nPlies = 7;
    TSearchData& data = *root->m_pSearchData;
    data.m_nThreadsPerLevel = 4;
    data.m_shThreadNo = 13; // 4 x (2 + 1) threads come before it: the user's thread 2
    data.m_nRelaxationCount = 2;
    owned->m_TempRegister.SetCapacity(16384);
    for (uint32_t i = 0; i < 9000; ++i) {
        uint8_t board[64] = {};
        for (int sq = 0; sq < 14; ++sq)
            if (i >> sq & 1) board[sq + 8] = 0x42;
        owned->m_TempRegister.Add(5, board, true);
    }
    const uint32_t elements = owned->m_TempRegister.GetElementsIn();
    TChessboard child = *root;
    child.m_pPrev = root;
    child.m_nPlies = 6;
    OpenCollection().m_mapProblems[4] = std::move(owned);
    CurrentProblemId = 4;
    g_nWatchedThread = 2;
    SetStatusText("status");
    OnEngineProgress(&child, "Solving");
    EXPECT_FALSE(g_bStatusMessageShown) << "the watched thread's report was dropped";
    EXPECT_EQ(g_nPassLetter, 2);
    g_nWatchedThread = -1;

    ASSERT_GE(elements, 8000u);
    GeneratorProgressCallback(5, 12.5, false, -1);
    EXPECT_EQ(GetStatusText().rfind(TempRegisterEstimateText(elements) + " ", 0), 0u) << GetStatusText();
    EXPECT_NE(GetStatusText().rfind("TR=0MB", 0), 0u);
    ResetWindowState();
    ResetEngineProgress();
    g_nPassLetter = 0;
}

// The pass field notes safe mode only when quick mode is the setting; the
// resources field counts the threads while the problem's scheduler runs.
TEST(ProgressStrip, PassAndResourcesFields) {
    ResetWindowState();
    const uint8_t quick = QuickMode.load();
    const uint32_t schedulerThreads = g_nSchedulerThreads.load();
    TChessProblem problem;
    g_nPassNumber = 1;
    g_nPassLetter = 1;
    g_nActiveHeuristics = SH_KEEPKINGWITHINEXTEDGE;
    problem.m_bSafeMode = 1;
    QuickMode = 1;
    EXPECT_EQ(PassFieldText(&problem), "Pass 1b SH(40h) Safe mode ON ");
    QuickMode = 0;
    EXPECT_EQ(PassFieldText(&problem), "Pass 1b SH(40h) ");
    g_nPassNumber = 2;
    g_nActiveHeuristics = 0;
    EXPECT_EQ(PassFieldText(nullptr), "Pass 2 ");

    g_nTempRegisterElements = 0;
    problem.m_nSchedulerLevels = 0;
    EXPECT_EQ(ResourcesFieldText(&problem).find("Thrds="), std::string::npos);
    EXPECT_EQ(ResourcesFieldText(&problem).rfind("TR=0MB", 0), 0u);
    problem.m_nSchedulerLevels = 6;
    problem.SetThreadCount(4);
    problem.m_nFinishedWorkers = 1;
    problem.m_nThreads = 2;
    problem.m_nMultithreadingLevels = 3;
    g_nSchedulerThreads = 0;
    const std::string threads = ResourcesFieldText(&problem);
    EXPECT_EQ(threads.substr(threads.find(" Thrds=")), " Thrds=3*2*2") << threads;
    problem.m_nThreads = 0; // no count of its own: the root's
    problem.m_nMultithreadingLevels = 2;
    g_nSchedulerThreads = 5;
    const std::string extra = ResourcesFieldText(&problem);
    EXPECT_EQ(extra.substr(extra.find(" Thrds=")), " Thrds=3*4+5") << extra;
    // The worker count before the driver's last change stands in for the
    // root's when it is smaller; a larger one does not.
    problem.RootSolver()->m_nPrevThreadCount = 3;
    const std::string before = ResourcesFieldText(&problem);
    EXPECT_EQ(before.substr(before.find(" Thrds=")), " Thrds=2*3+5") << before;
    problem.RootSolver()->m_nPrevThreadCount = 6;
    const std::string larger = ResourcesFieldText(&problem);
    EXPECT_EQ(larger.substr(larger.find(" Thrds=")), " Thrds=3*4+5") << larger;
    // The percentage and the node count hide while the scheduler's own threads work.
    EXPECT_FALSE(ProgressFiguresShown());
    g_nSchedulerThreads = 0;
    EXPECT_TRUE(ProgressFiguresShown());
    g_nSchedulerThreads = schedulerThreads;
    QuickMode = quick;
    g_nPassNumber = 0;
    g_nPassLetter = 0;
}

// The names of the active heuristics in bit order; with the forced-mate
// search on, its colours tell how the other heuristics take part.
TEST(ProgressStrip, HeuristicNamesAndTheirColours) {
    constexpr uint32_t kBlue = 0x0000FF, kOrange = 0xFF4500, kGrey = 0xC8C8C8, kLight = 0xC8C8FF;
    TChessProblem problem;
    problem.EnsureSearchData();
    TChessboard& node = *problem.GetStartBoard();
    TSearchData& data = *node.m_pSearchData;
    const uint32_t word = SH_ZUGZWANGTRIANGLES | SH_KEEPKINGWITHINEXTEDGE | SH_FINDFORCEDMATE;
    struct Case {
        uint8_t preliminary;
        int8_t verify;
        uint8_t custom;
        uint32_t colours[3]; // 0x10, 0x40, 0x200
    } cases[] = {
        {1, 1, 0, {kBlue, kOrange, kOrange}}, {0, 0, 1, {kGrey, kGrey, kBlue}},
        {0, -1, 0, {kLight, kLight, kBlue}},  {0, -1, 1, {kBlue, kBlue, kBlue}},
        {0, 1, 0, {kBlue, kBlue, kBlue}},
    };
    for (const Case& c : cases) {
        data.m_bFFMPreliminary = c.preliminary;
        data.m_nVerifyHeuristics = c.verify;
        data.m_bFFMCustom = c.custom;
        const std::vector<THeuristicNameField> fields = HeuristicNameFields(word, &node);
        ASSERT_EQ(fields.size(), 3u);
        EXPECT_EQ(fields[0].m_sText.rfind(GetSpecialHeuristicName(SH_ZUGZWANGTRIANGLES), 0), 0u);
        EXPECT_EQ(fields[2].m_sText.rfind(GetSpecialHeuristicName(SH_FINDFORCEDMATE), 0), 0u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(fields[size_t(i)].m_nColour, c.colours[i]) << int(c.verify) << " " << i;
    }
    // Without the forced-mate search every name is blue, whatever the settings.
    data.m_nVerifyHeuristics = 0;
    for (const THeuristicNameField& f :
         HeuristicNameFields(SH_ZUGZWANGTRIANGLES | SH_KEEPKINGWITHINEXTEDGE, &node))
        EXPECT_EQ(f.m_nColour, kBlue) << f.m_sText;
    EXPECT_TRUE(HeuristicNameFields(0, &node).empty());
}

TEST(ProgressStrip, PeekedSearchDataFollowsItsReplacement) {
    // Only the addresses matter here.
    int places[3];
    auto* a = reinterpret_cast<TSearchState*>(&places[0]);
    auto* b = reinterpret_cast<TSearchState*>(&places[1]);
    auto* c = reinterpret_cast<TSearchState*>(&places[2]);
    SetPeekedSearchData(a);
    EXPECT_EQ(RedirectPeekedSearchData(c, b), a); // not the shown one: no change
    EXPECT_EQ(RedirectPeekedSearchData(a, b), a);
    EXPECT_EQ(RedirectPeekedSearchData(b, nullptr), b);
    SetPeekedSearchData(nullptr);
}

} // namespace app_shell_startup_test
