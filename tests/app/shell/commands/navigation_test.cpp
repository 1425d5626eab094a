#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "app/shell/command_dispatch.h"
#include "app/shell/commands/command_table.h"
#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/navigation.h"
#include "app/shell/commands/open_boxes.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/shell/problem_file.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "app/solve/result_texts.h"
#include "app/solve/solve_control.h"
#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "chess/notation/move_text.h"
#include "globalreg/engine_progress.h"
#include "online/tablebase_cache.h"
#include "problems/problem.h"
#include "services/options.h"
#include "solver/solve_entry.h"
#include "support/answering_prompt.h"
#include "support/fake_http_server.h"
#include "support/start_folder_fixture.h"
#include "support/temp_dir.h"

namespace app_shell_commands_navigation_test {

using namespace shell;

struct Navigation : StartFolderTest {
    AnsweringPrompt prompt;
    void SetUp() override {
        StartFolderTest::SetUp();
        std::string text = "UTF-8\n";
        const char* whites[] = {"Ke1, Qd1", "Ke1, Rh1", "Ke1, Bc1"};
        for (int id = 1; id <= 3; ++id)
            text += std::to_string(id * 10) + " #2\n{\n\tWhite: " + whites[id - 1] + "\n\tBlack: Ke8\n}\n";
        OpenFolderFile("nav.cp", text);
        RegisterWindowCommands();
        prompt.m_Texts.clear();
    }
};

TEST_F(Navigation, PreviousAndNextWrapOrAskAtTheEnds) {
    ASSERT_EQ(CurrentProblemId.load(), 10u);
    DispatchCommand(146); // previous on the first: the last
    EXPECT_EQ(CurrentProblemId.load(), 30u);
    EXPECT_EQ(GetShownBoard(), CurrentProblem()->GetStartBoard());
    EXPECT_FALSE(bSetupMode.load());

    prompt.m_bAnswer = false; // next on the last: No keeps it
    DispatchCommand(145);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "This is the last problem.\nDo you want to create a new one?");
    EXPECT_EQ(CurrentProblemId.load(), 30u);
    EXPECT_EQ(OpenCollection().m_mapProblems.size(), 3u);

    prompt.m_bAnswer = true; // Yes: a new problem after the last id, in the set-up mode
    DispatchCommand(145);
    EXPECT_EQ(CurrentProblemId.load(), 31u);
    EXPECT_TRUE(bSetupMode.load());
    EXPECT_TRUE(HasUnsavedChanges());

    DispatchCommand(159); // leaving the new problem asks: Cancel stays
    EXPECT_EQ(CurrentProblemId.load(), 31u);
    // No removes it again; Ctrl+Home still goes to the first problem.
    prompt.m_nThreeWay = platform::Answer::No;
    DispatchCommand(159);
    EXPECT_EQ(OpenCollection().m_mapProblems.count(31), 0u);
    EXPECT_EQ(CurrentProblemId.load(), 10u);
    DispatchCommand(159);
    EXPECT_EQ(CurrentProblemId.load(), 10u);
}

// Leaving an unsaved new problem with No drops it; the step asked for is
// still made, and a step to the dropped problem's number (Ctrl+End named it)
// or to any number that names no problem keeps a problem on the board.
TEST_F(Navigation, ADroppedNewProblemLeavesAProblemShown) {
    prompt.m_nThreeWay = platform::Answer::No;
    struct Case {
        int command;   // from the new problem 31
        uint32_t then; // the current problem after No
    };
    const Case cases[] = {{160, 30}, {146, 30}, {159, 10}, {636, 31}};
    for (const Case& c : cases) {
        DispatchCommand(160);
        DispatchCommand(636); // Ctrl+N
        ASSERT_EQ(CurrentProblemId.load(), 31u);
        DispatchCommand(c.command);
        ASSERT_NE(CurrentProblem(), nullptr) << c.command;
        EXPECT_EQ(CurrentProblemId.load(), c.then) << c.command;
        EXPECT_EQ(GetShownBoard(), CurrentProblem()->GetStartBoard()) << c.command;
        if (c.command == 636) EXPECT_TRUE(IsSavedProblemNew()) << "Ctrl+N made a new one again";
        prompt.m_nThreeWay = platform::Answer::No;
        DispatchCommand(159); // drop it again
        ASSERT_EQ(OpenCollection().m_mapProblems.size(), 3u);
    }
    GoToProblem(20, true, true, true);
    GoToProblem(99, true, true, true);
    EXPECT_EQ(CurrentProblemId.load(), 20u);
    EXPECT_EQ(GetShownBoard(), CurrentProblem()->GetStartBoard());
    EXPECT_EQ(NavigationHistory.back(), 20u);
}

// A problem that becomes current shows its own clock at once.
TEST_F(Navigation, TheClockFollowsTheCurrentProblem) {
    ResetProblemClock(20);
    for (int i = 0; i < 5; ++i) ProblemClockTimerProc(20);
    ResetProblemClock(10);
    ProblemClockTimerProc(10);
    ASSERT_EQ(CurrentProblemId.load(), 10u);
    EXPECT_EQ(ClockText(), "0:01");
    GoToProblem(20, true, true, true);
    EXPECT_EQ(ClockText(), "0:05");
    GoToProblem(10, true, true, true);
    EXPECT_EQ(ClockText(), "0:01");
}

TEST_F(Navigation, HistoryOfViewedProblems) {
    DispatchCommand(167); // nothing viewed yet: nothing happens
    EXPECT_EQ(CurrentProblemId.load(), 10u);
    EXPECT_EQ(NavigationPosition, -1);
    DispatchCommand(145); // 20
    DispatchCommand(160); // 30
    EXPECT_EQ(NavigationHistory, (std::vector<uint32_t>{20, 30}));
    DispatchCommand(167);
    EXPECT_EQ(CurrentProblemId.load(), 20u);
    DispatchCommand(167); // at the oldest entry: nothing
    EXPECT_EQ(CurrentProblemId.load(), 20u);
    EXPECT_EQ(NavigationPosition, 0);
    DispatchCommand(168);
    DispatchCommand(168); // at the newest: nothing
    EXPECT_EQ(CurrentProblemId.load(), 30u);
    EXPECT_EQ(NavigationHistory, (std::vector<uint32_t>{20, 30})); // neither records
}

// The redo list follows the moves played: the move it offers next is taken
// from it, any other move leaves the taken-back line and empties it.
TEST_F(Navigation, PlayedMovesConsumeTheRedoList) {
    const TMove e2e4{12, 28, 0, 0}, d2d4{11, 27, 0, 0}, promoQ{52, 60, 12, 0}, promoN{52, 60, 16, 0};
    struct Case {
        std::vector<TMove> list;
        TMove played;
        size_t left;
    };
    const Case cases[] = {
        {{d2d4, e2e4}, e2e4, 1},                // the last entry: popped
        {{d2d4, e2e4}, TMove{12, 28, 0, 7}, 1}, // the score byte does not count
        {{d2d4, e2e4}, d2d4, 0},                // not the last entry: emptied
        {{promoQ}, promoN, 0},                  // another promotion piece
        {{}, e2e4, 0},
    };
    for (const Case& c : cases) {
        RedoMoveLists[10].clear();
        for (const TMove& m : c.list)
            RedoMoveLists[10].push_back({m, ""});
        ConsumeRedoMove(c.played, -1); // the current problem, 10
        EXPECT_EQ(RedoMoveLists[10].size(), c.left);
    }
    // Through the move player, as the engine calls it once the window's hooks are in.
    CurrentProblem()->EnsureSearchData(); // the moves are played on its node stack
    SetRedoListHooks(nullptr, &ConsumeRedoMove);
    RedoMoveLists[10] = {{d2d4, "d2-d4"}, {TMove{3, 39, 0, 0}, "Qd1-h5"}};
    TChessboard* after = PlayMoveList(CurrentProblem()->GetStartBoard(), "Qd1-h5");
    SetRedoListHooks(nullptr, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(RedoMoveLists[10].size(), 1u);
}

std::vector<std::string> g_RepaintedStatus;
void RecordRepaintedStatus() { g_RepaintedStatus.push_back(GetStatusText()); }

// A status text stays only as long as what it tells: the text shown while
// the register is emptied goes from the screen when Ctrl+N is cancelled, and
// "Error opening file" goes with the next command.
TEST_F(Navigation, StatusTextsGoWithTheCommandTheyBelongTo) {
    CurrentProblem()->m_sDescription = L"changed";
    prompt.m_nThreeWay = platform::Answer::Cancel;
    g_RepaintedStatus.clear();
    SetRepaintHook(&RecordRepaintedStatus);
    DispatchCommand(147); // Ctrl+N, the save question cancelled
    SetRepaintHook(nullptr);
    ASSERT_FALSE(g_RepaintedStatus.empty());
    EXPECT_EQ(g_RepaintedStatus.front(), "Removing temporary data from memory...");
    EXPECT_EQ(g_RepaintedStatus.back(), "");
    EXPECT_EQ(CurrentProblem()->m_nId, 10u);

    prompt.m_Paths.push_back(dir.File("missing.cp"));
    DispatchCommand(122); // File, Open...
    EXPECT_EQ(GetStatusText(), "Error opening file");
    DispatchCommand(190); // the board turned: the failed opening is no longer news
    EXPECT_EQ(GetStatusText(), "");
    DispatchCommand(190);
}

TEST_F(Navigation, CloseAsksToSaveAndCancelKeepsTheProgram) {
    EXPECT_TRUE(CanCloseProgram());
    CurrentProblem()->m_sDescription = L"changed";
    prompt.m_nThreeWay = platform::Answer::Cancel;
    EXPECT_FALSE(CanCloseProgram());
    EXPECT_NE(prompt.m_Texts.back().find("There are changes in the current problem."), std::string::npos);
    prompt.m_nThreeWay = platform::Answer::No;
    EXPECT_TRUE(CanCloseProgram());
    // A solve still running asks once more, with the number of problems solved.
    solve::MarkProblemSolving(true, int32_t(CurrentProblem()->m_nId));
    prompt.m_bAnswer = false;
    EXPECT_FALSE(CanCloseProgram());
    EXPECT_EQ(prompt.m_Texts.back(), "Search for solution is pending for 1 problem(s).\nAre you sure you want to quit?");
    prompt.m_bAnswer = true;
    EXPECT_TRUE(CanCloseProgram());
    solve::MarkProblemSolving(false, int32_t(CurrentProblem()->m_nId));
}

TEST_F(Navigation, ProblemTypeAdjustsThePlies) {
    TChessProblem* problem = CurrentProblem();
    ASSERT_EQ(problem->m_nPlies, 3); // #2
    DispatchCommand(195);            // already a directmate: p stays
    EXPECT_EQ(problem->m_nPlies, 3);
    DispatchCommand(196); // s#2: 2 x floor(4 / 2) + 1
    EXPECT_EQ(problem->m_nType, 2);
    EXPECT_EQ(problem->m_nPlies, 5);
    EXPECT_EQ(problem->GetStartBoard()->m_nPlies, 5);
    EXPECT_EQ(GetStipulationText(*problem), "s#2");
    DispatchCommand(195); // back: 2 x floor(5 / 2) - 1
    EXPECT_EQ(problem->m_nType, 1);
    EXPECT_EQ(problem->m_nPlies, 3);
    EXPECT_EQ(problem->GetStartBoard()->m_nRootPlies, 3);
}

TEST_F(Navigation, SetupModeOffChecksThePosition) {
    TChessProblem* problem = CurrentProblem();
    bSetupMode = true;
    EXPECT_TRUE(TogglePositionSetup()); // a legal position is accepted
    EXPECT_FALSE(bSetupMode.load());
    EXPECT_FALSE(TogglePositionSetup()); // switched on again
    EXPECT_TRUE(bSetupMode.load());
    problem->GetStartBoard()->m_aBoard[60] = 0; // no black king
    EXPECT_FALSE(TogglePositionSetup());
    EXPECT_FALSE(bSetupMode.load()); // the error does not keep the mode on
    ASSERT_FALSE(prompt.m_Texts.empty());
    EXPECT_EQ(prompt.m_Captions.back(), "Error");
}

// The question of a navigation pumps the window's events: a second
// navigation arriving meanwhile is ignored.
struct ReenteringPrompt : AnsweringPrompt {
    int questions = 0;
    platform::Answer AskYesNoCancel(const std::string& caption, const std::string& text) override {
        ++questions;
        DispatchCommand(146); // the user clicks "previous" while the box is open
        return AnsweringPrompt::AskYesNoCancel(caption, text);
    }
};

TEST_F(Navigation, ANavigationDuringAQuestionIsIgnored) {
    ReenteringPrompt reentering;
    CurrentProblem()->m_sDescription = L"changed";
    reentering.m_nThreeWay = platform::Answer::Cancel;
    DispatchCommand(145);
    EXPECT_EQ(reentering.questions, 1);
    EXPECT_EQ(CurrentProblemId.load(), 10u);
    EXPECT_EQ(CurrentProblem()->m_sDescription, L"changed");
    // Once it has ended, navigation works again.
    reentering.m_nThreeWay = platform::Answer::No;
    DispatchCommand(145);
    EXPECT_EQ(CurrentProblemId.load(), 20u);
}

// The description box of problem 10 must not follow the user to problem 20:
// there Escape would put problem 10's text into problem 20.
TEST_F(Navigation, LeavingAProblemClosesItsDescriptionBoxKeepingTheText) {
    OpenCollection().m_mapProblems[10]->m_sDescription = L"ten";
    OpenCollection().m_mapProblems[20]->m_sDescription = L"twenty";
    TakeSavedProblemState(false);
    DispatchCommand(325); // the description box on problem 10, nothing typed yet
    DispatchCommand(145); // next: nothing to save, no question
    ASSERT_EQ(CurrentProblemId.load(), 20u);
    EXPECT_TRUE(prompt.m_Texts.empty());
    EXPECT_FALSE(IsBoxOpen(TEditBox::Description));
    CancelOpenBoxes(); // Escape
    UpdateDescriptionFromEdit(L"typed after the move"); // a late edit notice of the closed box
    EXPECT_EQ(OpenCollection().m_mapProblems[20]->m_sDescription, L"twenty");
    EXPECT_EQ(OpenCollection().m_mapProblems[10]->m_sDescription, L"ten");
    EXPECT_FALSE(HasUnsavedChanges());

    // What was typed before the move stays with its problem.
    DispatchCommand(325);
    UpdateDescriptionFromEdit(L"twenty, edited");
    prompt.m_nThreeWay = platform::Answer::Yes; // save it
    DispatchCommand(146);
    ASSERT_EQ(CurrentProblemId.load(), 10u);
    CancelOpenBoxes();
    EXPECT_EQ(OpenCollection().m_mapProblems[20]->m_sDescription, L"twenty, edited");
    EXPECT_EQ(OpenCollection().m_mapProblems[10]->m_sDescription, L"ten");
}

// With the progress strip enlarged the window height follows the problem's length.
TEST_F(Navigation, MovingToAnotherProblemRefitsTheEnlargedStrip) {
    int refits = 0;
    PointerActions().RefitWindow = [&refits] { ++refits; };
    g_bProgressPanelEnlarged = true;
    DispatchCommand(145);
    EXPECT_EQ(refits, 1);
    prompt.m_nThreeWay = platform::Answer::No;
    DispatchCommand(147); // a new problem
    EXPECT_EQ(refits, 2);
    g_bProgressPanelEnlarged = false;
    PointerActions().RefitWindow = nullptr;
}

// Every item highlighted in the number box moves there: during a solve no
// question comes for each, and the solve goes on.
TEST_F(Navigation, TheNumberBoxMovesDuringASolveWithoutAsking) {
    TChessProblem* ten = CurrentProblem();
    ShowProblemNumberCombo(false);
    ten->m_bIdle = 0; // being solved
    GoToSelectedProblemNumber(1, L"20");
    EXPECT_EQ(CurrentProblemId.load(), 20u);
    EXPECT_TRUE(prompt.m_Texts.empty());
    CloseProblemNumberCombo();
    DispatchCommand(159); // from problem 20 (idle) to 10, being solved: back there
    ASSERT_EQ(CurrentProblemId.load(), 10u);
    DispatchCommand(145); // the arrow asks
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "Search for mate pending. Do you want to stop this task?");
    ten->m_bIdle = 1;
}

// A solve that sets its problem's root up anew (as in a regression test, or
// for a granted thread request) reports to the console while it prepares;
// for the problem shown the window's progress strip gets the reports back,
// with the problem's start board on the board. Another problem's solve
// leaves the window alone.
TEST_F(Navigation, ASolveOfTheShownProblemGivesTheWindowItsProgressBack) {
    TChessProblem* shown = CurrentProblem();
    ASSERT_EQ(shown->m_pfnOnBoardRebuilt, &OnProblemSolveFinished);
    int window = 0;
    struct TCallbackRestore {
        EngineProgressCallback m_pfnSaved = GetEngineProgressCallback();
        ~TCallbackRestore() { SetEngineProgressCallback(m_pfnSaved); }
    } restore;
    SetEngineProgressCallback(nullptr);
    SolveProblem(shown, &window, nullptr, 0, nullptr, nullptr, 0, 1, nullptr, nullptr);
    EXPECT_EQ(GetEngineProgressCallback(), &OnEngineProgress);
    EXPECT_EQ(GetShownBoard(), shown->GetStartBoard());

    TChessProblem* other = OpenCollection().m_mapProblems[20].get();
    other->m_pfnOnBoardRebuilt = &OnProblemSolveFinished; // it was shown before
    SetEngineProgressCallback(nullptr);
    SolveProblem(other, &window, nullptr, 0, nullptr, nullptr, 0, 1, nullptr, nullptr);
    EXPECT_NE(GetEngineProgressCallback(), &OnEngineProgress);
    EXPECT_EQ(GetShownBoard(), shown->GetStartBoard());
}

// The find's line is shown once the move to the found problem is made, and
// only for that move.
TEST_F(Navigation, TheKeptFindTextComesWithTheFoundProblem) {
    KeepFindTextForNavigation("Problem 1 of 2 that match criteria");
    GoToProblem(20, true, true, false);
    EXPECT_EQ(GetStatusText(), "Problem 1 of 2 that match criteria");
    GoToProblem(30, true, true, true);
    EXPECT_EQ(GetStatusText(), "");

    // The solve of the problem left goes on ("No"): the line comes all the same.
    TChessProblem* thirty = CurrentProblem();
    thirty->m_bIdle = 0;
    prompt.m_nThreeWay = platform::Answer::No;
    KeepFindTextForNavigation("Problem 2 of 2 that match criteria");
    GoToProblem(10, true, true, false);
    thirty->m_bIdle = 1;
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "Search for mate pending. Do you want to stop this task?");
    EXPECT_EQ(CurrentProblemId.load(), 10u);
    EXPECT_EQ(GetStatusText(), "Problem 2 of 2 that match criteria");
}

// A move being played when the user leaves the problem: the move stands on
// the board before the next problem becomes current, the window paints
// meanwhile but holds the user's input back (a key typed then would act on the
// problem being left), and the main variant's auto-play is off before the move
// ends, so that the move starts no further solve of the problem left.
struct PumpingPrompt : AnsweringPrompt {
    std::atomic<int> pumps{0}, inputPumps{0};
    void PumpMessages() override { ++inputPumps; }
    void PumpMessagesExceptInput() override { ++pumps; }
};

TEST_F(Navigation, NextAndNewProblemWaitForTheMoveBeingPlayed) {
    PumpingPrompt pumping;
    pumping.m_nThreeWay = platform::Answer::No;
    // Events reached inside an animation of the window thread itself (a box it
    // shows) may move to another problem: that animation is not waited for.
    auto inside = std::async(std::launch::async, [] {
        solve::TAnimationCount own;
        GoToProblem(20, true, true, true);
    });
    const bool ended = inside.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    EXPECT_TRUE(ended) << "the navigation waits for the animation that called it";
    if (!ended) {
        solve::g_nAnimationCounter.fetch_sub(1); // lets it go
        inside.wait();
        solve::g_nAnimationCounter.fetch_add(1);
    }
    EXPECT_EQ(CurrentProblemId.load(), 20u);
    for (const int command : {145, 147}) { // next, new problem
        SCOPED_TRACE(command);
        const uint32_t left = CurrentProblemId.load();
        g_bShowMainVariantAfterSolve = 1;
        pumping.pumps = 0;
        pumping.inputPumps = 0;
        std::atomic<bool> playing{false};
        uint32_t currentAtTheEnd = 0;
        uint8_t autoPlayAtTheEnd = 255;
        std::thread move([&] {
            solve::TAnimationCount counted;
            playing = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            currentAtTheEnd = CurrentProblemId.load();
            autoPlayAtTheEnd = g_bShowMainVariantAfterSolve.load();
        });
        while (!playing.load()) std::this_thread::yield();
        DispatchCommand(command);
        move.join();
        EXPECT_EQ(currentAtTheEnd, left);
        EXPECT_EQ(autoPlayAtTheEnd, 0);
        EXPECT_NE(CurrentProblemId.load(), left);
        EXPECT_GT(pumping.pumps.load(), 0);
        EXPECT_EQ(pumping.inputPumps.load(), 0);
    }
}

// The side panel shows its "Moves made so far" page on the problem reached.
TEST_F(Navigation, MovingToAProblemShowsTheMovesPage) {
    for (const int command : {145, 159}) { // next, first (by id)
        g_bDetailsTabSelected = true;
        DispatchCommand(command);
        EXPECT_FALSE(g_bDetailsTabSelected.load()) << command;
    }
}

// The lookups of the online tablebase that the window starts, answered by a
// local server: a position shown for its own sake is asked for; one passing
// by, while a variant is played or the number box moves through the
// problems, is not, and leaves the answers of the problem before in memory.
struct NavigationLookups : Navigation {
    FakeHttpServer server;
    TempDir cache;
    int16_t savedLevels = LichessLevels.load();
    void SetUp() override {
        Navigation::SetUp();
        JoinLiChessLookupThreads(); // the opening's own lookup would meet the server
        SetLiChessCacheFolder(cache.Path());
        TServerSetting setting;
        setting.m_sHost = "127.0.0.1";
        setting.m_nPort = server.Port();
        setting.m_Timeouts.m_nLowSpeedSeconds = 2;
        setting.m_Timeouts.m_nTotalSeconds = 5;
        SetTablebaseServer(setting);
        // A king move, legal in every problem of the file.
        server.SetReply(200, "{\"category\":\"win\",\"dtm\":9,\"dtz\":3,\"moves\":["
                             "{\"uci\":\"e1e2\",\"category\":\"loss\",\"dtm\":-8,\"dtz\":2}]}");
        ClearLiChessCache();
        LichessLevels = 1;
    }
    void TearDown() override {
        JoinLiChessLookupThreads();
        ClearLiChessCache();
        SetLiChessCacheFolder("./SavedTmpSyzygyData/");
        SetTablebaseServer(TServerSetting{});
        LichessLevels = savedLevels;
        Navigation::TearDown();
    }
    size_t Lookups() {
        JoinLiChessLookupThreads();
        return server.Requests().size();
    }
    static bool Known(uint32_t id) {
        TLiChessResult answer;
        return FindKnownPositionByFen(*OpenCollection().m_mapProblems[id]->GetStartBoard(), answer);
    }
};

TEST_F(NavigationLookups, APassingPositionIsNotLookedUp) {
    DispatchCommand(145); // to problem 20: looked up
    ASSERT_EQ(Lookups(), 1u);
    ASSERT_TRUE(Known(20));

    DispatchCommand(154); // the number box, moving to 30
    GoToSelectedProblemNumber(1, L"30");
    ASSERT_EQ(CurrentProblemId.load(), 30u);
    EXPECT_EQ(Lookups(), 1u);
    EXPECT_TRUE(Known(20)); // not a fresh problem: the answers stay
    CloseProblemNumberCombo(); // the board shown again once the box closes: now it counts
    EXPECT_EQ(Lookups(), 2u);
    EXPECT_FALSE(Known(20));
    EXPECT_TRUE(Known(30));

    ++VariantDisplayCount; // a variant being played meanwhile
    DispatchCommand(146);
    --VariantDisplayCount;
    ASSERT_EQ(CurrentProblemId.load(), 20u);
    EXPECT_EQ(Lookups(), 2u);
    EXPECT_TRUE(Known(30));
}

// A new problem empties the online answers of the problem left and reads
// those cached on disk for its own position (the two kings), also while the
// service is not asked.
TEST_F(NavigationLookups, ANewProblemReadsTheCachedAnswersOfItsPosition) {
    prompt.m_nThreeWay = platform::Answer::No; // the new problem before is dropped unsaved
    DispatchCommand(147);
    ASSERT_EQ(Lookups(), 1u); // its answer is cached on disk
    const uint32_t first = CurrentProblemId.load();
    ASSERT_TRUE(Known(first));
    LichessLevels = -1; // no lookup
    DispatchCommand(147);
    EXPECT_EQ(Lookups(), 1u);
    ASSERT_EQ(CurrentProblemId.load(), first); // the same id again, the same kings
    EXPECT_TRUE(Known(first));
}

// Showing a new problem empties the online answers once and reads its cached
// ones before its lookup starts: the lookup then finds the answer in memory
// and never asks the service, however quickly it runs.
TEST_F(NavigationLookups, ANewProblemsLookupFindsItsCachedAnswer) {
    DispatchCommand(147);
    ASSERT_EQ(Lookups(), 1u); // its answer is cached on disk now
    for (int i = 0; i < 40; ++i) {
        TakeSavedProblemState(false); // kept: the next one is made without a question
        DispatchCommand(147);
        ASSERT_EQ(Lookups(), 1u) << "new problem " << i;
        ASSERT_TRUE(Known(CurrentProblemId.load()));
    }
}

// Leaving the set-up mode looks the accepted board up unless a variant is
// played or the number box is open; entering it looks nothing up and says
// what stands on the board.
TEST_F(NavigationLookups, TheAcceptedBoardIsLookedUpUnlessPassing) {
    enum class Passing { None, Variant, NumberBox };
    for (const Passing passing : {Passing::None, Passing::Variant, Passing::NumberBox}) {
        SCOPED_TRACE(int(passing));
        ClearLiChessCache();
        const size_t before = Lookups();
        DispatchCommand(137); // on
        ASSERT_TRUE(bSetupMode.load());
        EXPECT_EQ(GetStatusText(), "2+1"); // Ke1, Qd1 against Ke8
        EXPECT_EQ(Lookups(), before);
        if (passing == Passing::Variant) ++VariantDisplayCount;
        if (passing == Passing::NumberBox) bNumberComboOpen = true;
        DispatchCommand(137); // off: the position accepted
        if (passing == Passing::Variant) --VariantDisplayCount;
        if (passing == Passing::NumberBox) bNumberComboOpen = false;
        ASSERT_FALSE(bSetupMode.load());
        EXPECT_EQ(Lookups(), before + (passing == Passing::None ? 1u : 0u));
    }
}

} // namespace app_shell_commands_navigation_test
