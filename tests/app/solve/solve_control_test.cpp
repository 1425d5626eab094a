#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <iterator>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/dialogs/heuristics_dialog.h"
#include "app/shell/command_dispatch.h"
#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/navigation.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/menu_state.h"
#include "app/shell/mouse/mouse_clicks.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/shell/mouse/pointer_hover.h"
#include "app/shell/problem_file.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "app/solve/engine_move.h"
#include "app/solve/full_solve.h"
#include "app/solve/played/best_defence.h"
#include "app/solve/played/played_gate.h"
#include "app/solve/played/played_solve.h"
#include "app/solve/result_texts.h"
#include "app/solve/solve_control.h"
#include "chess/board/board.h"
#include "chess/board/fen.h"
#include "chess/board/texts.h"
#include "chess/predicates/mates/checkmate.h"
#include "globalreg/solve_records.h"
#include "platform/program_log.h"
#include "problems/problem.h"
#include "problems/solving_control.h"
#include "services/options.h"
#include "support/answering_prompt.h"
#include "support/dialog_script.h"
#include "support/problem_test_helpers.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"
#include "support/solve_window_fixture.h"
#include "support/temp_dir.h"

namespace app_solve_solve_control_test {

using namespace solve;

// Threads the fake starter held back until released, and how many it started.
struct HeldThreads {
    std::mutex lock;
    std::vector<std::pair<platform::ThreadProc, void*>> procs;
    std::atomic<bool> release{false};
    std::atomic<int> started{0};
    std::atomic<bool> fail{false};
};
HeldThreads g_Held;

struct HeldStart {
    platform::ThreadProc proc;
    void* arg;
};

uint32_t HeldEntry(void* raw) {
    HeldStart start = *static_cast<HeldStart*>(raw);
    delete static_cast<HeldStart*>(raw);
    while (!g_Held.release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return start.proc(start.arg);
}

platform::Thread HoldingStarter(platform::ThreadProc proc, void* arg, size_t stack, int32_t priority) {
    if (g_Held.fail.load()) return platform::Thread();
    ++g_Held.started;
    return platform::Thread::Start(HeldEntry, new HeldStart{proc, arg}, stack, priority);
}

platform::Thread CountingStarter(platform::ThreadProc proc, void* arg, size_t stack, int32_t priority) {
    ++g_Held.started;
    return platform::Thread::Start(proc, arg, stack, priority);
}

// Sample mates in two (9, 10), a mate in five (120) and a long mate in eight
// (133, sample 133 without its f3 pawn: five keys, seconds to the first).
const char* kCollection =
    "UTF-8\n"
    "9 #2\n{\n\tDescription: nine\n\tFEN: 2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8\n\tAnswer:  Ne6-f4\n}\n"
    "10 #2\n{\n\tDescription: ten\n\tFEN: 6B1/2p1ppN1/8/3k1b1R/Q2p4/5P2/K6B/8\n\tAnswer:  "
    "Ng7-e6\n}\n"
    "120 #5\n{\n\tFEN: b6K/3pBN1p/3Np3/r7/2Qn1k2/1p2Rp1P/2p2Pp1/b1nq2r1\n\tAnswer:  Be7-h4\n}\n"
    "133 #8\n{\n\tFEN: 3N4/r7/p7/k1r5/1R6/2P1N3/1K5B/8\n}\n";

struct SolveControl : SolveWindowTest {
    void SetUp() override {
        SolveWindowTest::SetUp();
        g_Held.release = false;
        g_Held.started = 0;
        g_Held.fail = false;
        OpenFolderFile("solve.cp", kCollection);
        prompt.m_Texts.clear();
        prompt.m_Captions.clear();
    }
    void TearDown() override {
        g_Held.release = true;
        SolveWindowTest::TearDown();
        // The window's state outlives a test: the thread line pointed at is none again.
        shell::g_nWatchedThread = -1;
        shell::g_nPauseThreadNo = -1;
    }
    TChessProblem* Problem(uint32_t id) { return shell::OpenCollection().m_mapProblems.at(id).get(); }
};

TEST_F(SolveControl, SolvingAMateInTwoReportsTheKey) {
    ASSERT_EQ(shell::CurrentProblemId.load(), 9u);
    shell::DispatchCommand(140);
    WaitForSolveThreads();
    EXPECT_FALSE(IsProblemSolving(9, false));
    const std::string log = ReadWholeFile(platform::ProgramLogPath());
    EXPECT_NE(log.find("Engine has completed: Ne6-f4"), std::string::npos) << log;
    EXPECT_EQ(shell::GetStatusText().rfind("Ne6-f4", 0), 0u) << shell::GetStatusText();
    EXPECT_NE(shell::GetStatusText().find(" sec.)"), std::string::npos);
    // The key was played on the board; the last result holds it.
    ASSERT_NE(shell::GetShownBoard(), Problem(9)->GetStartBoard());
    EXPECT_EQ(shell::GetShownBoard()->m_nPlies, 2);
    EXPECT_EQ(GetLastResult().m_nProblemId, 9);
    EXPECT_EQ(GetLastResult().m_Keys.size(), 1u);
    EXPECT_EQ(g_nBusyRunning.load(), 0);
    EXPECT_EQ(g_nFullSolvesRunning.load(), 0);
    EXPECT_TRUE(prompt.m_Texts.empty()) << prompt.m_Texts[0];
}

// The root drivers hand each key they find to the problem's found-so-far
// callback: the full solve gives it the window's handler there, not in the
// place of the best-defence levels' refutations (which a full solve never
// calls), so that the keys of a running solve show as "Solutions found so far".
TEST_F(SolveControl, AFullSolveShowsItsKeysAsFoundSoFar) {
    TChessProblem* problem = Problem(9);
    problem->m_pfnOnFoundSoFar = nullptr;
    problem->m_pfnOnRefutationsFound = nullptr;
    shell::DispatchCommand(140);
    WaitForSolveThreads();
    EXPECT_EQ(problem->m_pfnOnFoundSoFar, &OnRefutationsFound);
    EXPECT_EQ(problem->m_pfnOnRefutationsFound, nullptr);
}

// The user moves to another problem while the found key is about to be
// played: the key goes on the solved problem's board or nowhere, never on the
// problem reached. The window holds the display lock while it moves, from the
// key's highlight on.
std::promise<void> g_Highlighted;
std::shared_future<void> g_Moving;
std::atomic<bool> g_bHighlightSeen{false};
void HoldAtTheKeyHighlight() {
    if (g_bAnimating.load() == 1 && g_nHighlightTo.load() == 255 && !g_bHighlightSeen.exchange(true)) {
        g_Highlighted.set_value();
        g_Moving.wait();
    }
}
// Solves problem 9 and holds its thread at the key's highlight until moving
// is set; false when no highlight came.
bool SolveNineToTheKeyHighlight(std::promise<void>& moving) {
    g_Highlighted = std::promise<void>();
    g_bHighlightSeen = false;
    g_Moving = moving.get_future().share();
    shell::SetRepaintHook(&HoldAtTheKeyHighlight);
    shell::DispatchCommand(140);
    return g_Highlighted.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
}

TEST_F(SolveControl, AKeyFoundAfterTheUserMovedOnTouchesNoOtherProblem) {
    TChessProblem* other = Problem(10);
    TChessboard* const otherNode = other->m_pCurrentNode;
    std::promise<void> moving;
    const bool highlighted = SolveNineToTheKeyHighlight(moving);
    {
        std::lock_guard<std::recursive_mutex> lock(shell::DisplayLock);
        moving.set_value();
        if (highlighted) {
            // Long enough for the solving thread to reach the shown board.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            shell::CurrentProblemId = 10;
            shell::ShowProblemPosition(other->GetStartBoard(), false, true);
        }
    }
    WaitForSolveThreads();
    shell::SetRepaintHook(nullptr);
    ASSERT_TRUE(highlighted);
    EXPECT_EQ(shell::GetShownBoard(), other->GetStartBoard());
    EXPECT_TRUE(other->m_pCurrentNode == otherNode || other->m_pCurrentNode == other->GetStartBoard());
    EXPECT_EQ(shell::GetShownBoard()->m_pProblem, other);
}

// The user comes back to the problem being solved just as its key is found:
// the problem is current again while the other one's board is still shown.
// The key goes on its own problem's board only, never on the other one's.
TEST_F(SolveControl, AKeyFoundWhileTheUserComesBackTouchesNoOtherProblem) {
    TChessProblem* other = Problem(10);
    other->EnsureSearchData(); // its moves were played on the board once
    std::promise<void> moving;
    const bool highlighted = SolveNineToTheKeyHighlight(moving);
    TChessboard* otherNode = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(shell::DisplayLock);
        if (highlighted) {
            shell::CurrentProblemId = 10;
            shell::ShowProblemPosition(other->GetStartBoard(), false, true);
            otherNode = other->m_pCurrentNode;
            shell::CurrentProblemId = 9; // on the way back: problem 9's board is not shown yet
        }
        moving.set_value();
    }
    WaitForSolveThreads();
    shell::SetRepaintHook(nullptr);
    ASSERT_TRUE(highlighted);
    EXPECT_EQ(shell::GetShownBoard(), other->GetStartBoard());
    EXPECT_EQ(other->m_pCurrentNode, otherNode);
    // A solve that shows its own problem's board as the user moves on leaves
    // the played position of the problem reached alone.
    shell::CurrentProblemId = 10;
    shell::ShowProblemPosition(Problem(9)->GetStartBoard(), false, true);
    EXPECT_EQ(other->m_pCurrentNode, otherNode);
}

// The clearing message is painted before the clear holds the window thread.
std::string g_sPaintedAtOnce;
TEST_F(SolveControl, TheClearingMessageIsPaintedBeforeTheClear) {
    const bool clearOption = ClearRegisterOnStartSolving.load();
    ClearRegisterOnStartSolving = true;
    g_sPaintedAtOnce.clear();
    shell::SetRepaintNowHook([] { g_sPaintedAtOnce = shell::GetStatusText(); });
    shell::DispatchCommand(140);
    WaitForSolveThreads();
    shell::SetRepaintNowHook(nullptr);
    ClearRegisterOnStartSolving = clearOption;
    EXPECT_EQ(g_sPaintedAtOnce.rfind("Removing temporary data from memory...\n(the option", 0), 0u) << g_sPaintedAtOnce;
}

// Stop ends a variant presentation too, a paused one included.
TEST_F(SolveControl, StopEndsAPausedPresentation) {
    shell::AnimationState = 2;
    shell::bStopAnimation = false;
    shell::StopSolving();
    EXPECT_TRUE(shell::bStopAnimation.load());
    EXPECT_EQ(shell::AnimationState.load(), 1);
    shell::AnimationState = 0;
    shell::bStopAnimation = false;
}

TEST_F(SolveControl, SecondStartIsRefusedAndStopPendingIgnored) {
    SetSolveThreadStarter(HoldingStarter);
    shell::DispatchCommand(140);
    shell::DispatchCommand(655); // F5 again while the first waits to run
    EXPECT_EQ(g_Held.started.load(), 1);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "Search for solution of the current problem is pending");
    EXPECT_EQ(prompt.m_Captions[0], "Information");
    g_Held.release = true;
    WaitForSolveThreads();
    // A problem whose stop is pending starts nothing and says nothing.
    shell::ShowProblemPosition(Problem(9)->GetStartBoard(), false, true);
    MarkProblemSolving(true, 9);
    ASSERT_TRUE(IsProblemSolving(9, true)); // marks the stop pending
    g_Held.started = 0;
    prompt.m_Texts.clear();
    shell::DispatchCommand(140);
    EXPECT_EQ(g_Held.started.load(), 0);
    EXPECT_TRUE(prompt.m_Texts.empty());
    MarkProblemSolving(false, 9); // leaves both sets
    EXPECT_FALSE(IsProblemStopPending(9));
}

// Solve and show the whole main variant (Alt+F5) over a problem being solved
// does nothing at all: no refusal box, no presentation, no second thread,
// and a paused presentation stays paused.
TEST_F(SolveControl, SolveAndShowDoesNothingWhileTheProblemIsSolved) {
    SetSolveThreadStarter(HoldingStarter);
    shell::DispatchCommand(140);
    ASSERT_EQ(g_Held.started.load(), 1);
    for (int paused : {0, 2}) {
        shell::g_bShowMainVariantAfterSolve = paused;
        prompt.m_Texts.clear();
        for (int id : {164, 680})
            shell::DispatchCommand(id);
        EXPECT_EQ(g_Held.started.load(), 1) << paused;
        EXPECT_TRUE(prompt.m_Texts.empty()) << paused << ": " << prompt.m_Texts[0];
        EXPECT_EQ(shell::g_bShowMainVariantAfterSolve.load(), paused);
    }
    shell::g_bShowMainVariantAfterSolve = 0;
    g_Held.release = true;
    WaitForSolveThreads();
}

TEST_F(SolveControl, ThreadThatCannotStartLeavesNothingMarked) {
    SetSolveThreadStarter(HoldingStarter);
    g_Held.fail = true;
    shell::DispatchCommand(140);
    EXPECT_EQ(SolvingProblemCount(), 0u);
    EXPECT_FALSE(shell::IsCurrentProblemSolving());
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "The thread solving the problem could not be started.");
}

// A window that tells the boxes it shows at once from those posted to it,
// and on which thread the shown ones were asked for.
struct PostingPrompt : AnsweringPrompt {
    void ShowMessage(const std::string& caption, const std::string& text,
                     platform::MessageKind kind) override {
        if (std::this_thread::get_id() != m_WindowThread) ++m_nShownFromOtherThreads;
        AnsweringPrompt::ShowMessage(caption, text, kind);
    }
    void PostMessage(const std::string& caption, const std::string& text, platform::MessageKind) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Posted.push_back(text);
    }
    std::thread::id m_WindowThread = std::this_thread::get_id();
    std::atomic<int> m_nShownFromOtherThreads{0};
    std::vector<std::string> m_Posted;
};

// A solving thread that asks for the next analysis (auto-play) while the
// problem is being solved gets the refusal posted to the window: a box shown
// from its own thread would hold it until the user closes it.
TEST_F(SolveControl, RefusalToASolvingThreadIsPostedToTheWindow) {
    PostingPrompt window;
    MarkProblemSolving(true, 9);
    std::thread solving([] {
        TSolvingThreadScope scope;
        EXPECT_FALSE(StartSolvingThread(false));
    });
    solving.join();
    EXPECT_EQ(window.m_nShownFromOtherThreads.load(), 0);
    ASSERT_EQ(window.m_Posted.size(), 1u);
    EXPECT_EQ(window.m_Posted[0], "Search for solution of the current problem is pending");
    EXPECT_TRUE(window.m_Texts.empty());
    // The window's own command shows it at once.
    EXPECT_FALSE(StartSolvingThread(false));
    EXPECT_EQ(window.m_Texts.size(), 1u);
    EXPECT_EQ(window.m_Posted.size(), 1u);
    EXPECT_FALSE(IsSolvingThread());
    MarkProblemSolving(false, 9);
}

// The menus of a window, noting each thread that touched them.
struct ThreadRecordingMenus : shell::IMenuView {
    std::mutex lock;
    std::vector<std::thread::id> threads;
    void Touch() {
        std::lock_guard<std::mutex> guard(lock);
        threads.push_back(std::this_thread::get_id());
    }
    void SetCommandLabel(int, int, const std::string&) override { Touch(); }
    void SetPopupLabel(int, const std::string&) override { Touch(); }
    void CheckCommand(int, bool) override { Touch(); }
    void EnableCommand(int, bool) override { Touch(); }
    void SetTooltipTitle(int, const std::string&) override { Touch(); }
    void RefreshMenuState() override { Touch(); }
};
// The window thread's queue of posted refreshes.
std::atomic<int> g_nPostedRefreshes{0};

// A solve ends on its own thread (its problem leaves the solving set, its
// key is played): the menus, widgets of the window thread, change only on
// that thread, through the refreshes posted to it.
TEST_F(SolveControl, SolvingThreadsLeaveTheMenusToTheWindowThread) {
    ThreadRecordingMenus menus;
    g_nPostedRefreshes = 0;
    shell::SetMenuView(&menus);
    shell::SetMenuRefreshPoster([] { ++g_nPostedRefreshes; });
    shell::g_bStartupDone = true;
    shell::DispatchCommand(140);
    WaitForSolveThreads();
    EXPECT_GT(g_nPostedRefreshes.load(), 0);
    for (int i = g_nPostedRefreshes.exchange(0); i > 0; --i) shell::RefreshUI();
    shell::SetMenuRefreshPoster(nullptr);
    shell::SetMenuView(nullptr);
    shell::g_bStartupDone = false;
    shell::ResetAppliedLanguage();
    EXPECT_EQ(GetLastResult().m_Keys.size(), 1u);
    ASSERT_FALSE(menus.threads.empty());
    EXPECT_EQ(std::count(menus.threads.begin(), menus.threads.end(), std::this_thread::get_id()),
              std::ptrdiff_t(menus.threads.size()));
}

TEST_F(SolveControl, TwoProblemsSolveAtOnce) {
    SetSolveThreadStarter(HoldingStarter);
    shell::DispatchCommand(140);
    prompt.m_nThreeWay = platform::Answer::No; // leave problem 9 without stopping its solve
    shell::GoToProblem(10, true, true, true);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "Search for mate pending. Do you want to stop this task?");
    prompt.m_Texts.clear();
    prompt.m_Captions.clear();
    shell::DispatchCommand(140);
    EXPECT_EQ(g_Held.started.load(), 2);
    EXPECT_EQ(SolvingProblemCount(), 2u);
    EXPECT_TRUE(prompt.m_Texts.empty());
    // Quitting now asks, naming the two solves.
    prompt.m_bAnswer = false;
    EXPECT_FALSE(ConfirmQuitWhileSolving());
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "Search for solution is pending for 2 problem(s).\nAre you sure you want to quit?");
    prompt.m_Texts.clear();
    prompt.m_Captions.clear();
    g_Held.release = true;
    WaitForSolveThreads();
    EXPECT_EQ(SolvingProblemCount(), 0u);
    // Problem 9 was left: its result came as the completion box and its
    // board shows the position after its key; problem 10 reports on the window.
    ASSERT_EQ(prompt.m_Captions.size(), 1u) << prompt.m_Texts[0];
    EXPECT_EQ(prompt.m_Captions[0], "Thread solving problem 9 has completed successfully.");
    EXPECT_EQ(prompt.m_Texts[0], "1 solution(s) found of the problem 9. nine: Ne6-f4");
    ASSERT_NE(Problem(9)->m_pCurrentNode, nullptr);
    EXPECT_EQ(Problem(9)->m_pCurrentNode->m_nPlies, 2);
    EXPECT_EQ(shell::GetStatusText().rfind("Ng7-e6", 0), 0u) << shell::GetStatusText();
    EXPECT_EQ(g_nFullSolvesRunning.load(), 0); // both threads counted out
    EXPECT_TRUE(ConfirmQuitWhileSolving());
}

// A right click on the start button's top-left corner asks for the result
// stored for the problem: the solve keeps the temporary register, takes the
// key from the result register and says when that result was found.
TEST_F(SolveControl, TheStartButtonsCornerReportsTheStoredResult) {
    std::filesystem::create_directory("SolvedProblemsDB"); // the user makes the folder of stored results
    shell::DispatchCommand(141);
    WaitForSolveThreads();
    ASSERT_NE(shell::GetStatusText().find(" sec.)"), std::string::npos) << shell::GetStatusText();
    // The answer as an all-solutions solve of 5 March 2024 stored it (the
    // engine stores those of long problems only).
    const platform::LocalTime then{2024, 3, 5, 2, 7, 9, 0, 0};
    ASSERT_TRUE(
        RecordAllSolutions(Problem(9)->m_ResultRegister, TMoveList{{Mv("e6", "f4")}}, 3, 1500, &then));
    shell::ShowProblemPosition(Problem(9)->GetStartBoard(), false, true);
    shell::HandleRightClick(10, 470);
    WaitForSolveThreads();
    const std::string status = shell::GetStatusText();
    EXPECT_TRUE(std::regex_search(status, std::regex(R"(^Ne6-f4 \(2024-03-05, 07:09(, version: [0-9]+)?\))")))
        << status;
    // Any other right click on the button asks the engine again.
    shell::ShowProblemPosition(Problem(9)->GetStartBoard(), false, true);
    shell::HandleRightClick(30, 490);
    WaitForSolveThreads();
    EXPECT_NE(shell::GetStatusText().find(" sec.)"), std::string::npos) << shell::GetStatusText();
}

// The board lock is the shown board's: a solve whose problem the user has
// left lets it go when it reports, as one that fails there does, or the
// window's board panel would stay without its evaluations.
TEST_F(SolveControl, ASolveTheUserLeftLetsTheBoardLockGo) {
    SetSolveThreadStarter(HoldingStarter);
    prompt.m_nThreeWay = platform::Answer::No; // leave the problem without stopping its solve
    // Problem 133 fails: a rook on a1 checks the black king on a5 with White to move.
    Problem(133)->GetStartBoard()->m_aBoard[Sq("a1")] = WR;
    const struct {
        int32_t id;
        const char* caption;
    } cases[] = {{9, "Thread solving problem 9 has completed successfully."},
                 {133, "Thread solving problem 133 completed with error."}};
    for (const auto& c : cases) {
        g_Held.release = false;
        shell::GoToProblem(c.id, true, true, true);
        shell::DispatchCommand(140);
        shell::GoToProblem(10, true, true, true);
        g_Held.release = true;
        WaitForSolveThreads();
        EXPECT_EQ(prompt.m_Captions.back(), c.caption);
        EXPECT_EQ(g_bBoardLock.load(), 0) << c.id;
    }
}

// A solve that ends on a problem the user left plays nothing on the shown
// board: its thread leaves the board free for the window's panel.
TEST_F(SolveControl, ASolveEndedOnALeftProblemFreesTheBoard) {
    SetSolveThreadStarter(HoldingStarter);
    shell::DispatchCommand(140);
    prompt.m_nThreeWay = platform::Answer::No; // leave problem 9 without stopping its solve
    shell::GoToProblem(10, true, true, true);
    g_Held.release = true;
    WaitForSolveThreads();
    EXPECT_EQ(SolvingProblemCount(), 0u);
    EXPECT_EQ(g_bBoardLock.load(), 0);
}

TEST_F(SolveControl, PauseResumeAndHandOver) {
    TChessProblem* p = Problem(9);
    MarkProblemSolving(true, 9);
    UpdateBusyIndicator(1); // as the solving thread does at its start
    ASSERT_EQ(g_nBusyRunning.load(), 1);
    // Pausing the whole solve twice lowers the busy count once.
    shell::DispatchCommand(143);
    shell::DispatchCommand(143);
    EXPECT_EQ(p->m_nControl.load(), 1);
    EXPECT_EQ(p->m_shControlThreadNo.load(), -1);
    EXPECT_EQ(g_nBusyRunning.load(), 0);
    EXPECT_EQ(g_nBusyPaused.load(), 1);
    shell::DispatchCommand(144);
    EXPECT_EQ(p->m_nControl.load(), 0);
    EXPECT_EQ(g_nBusyRunning.load(), 1);
    EXPECT_EQ(g_nBusyPaused.load(), 0);
    // One thread: neither the clock nor the busy count changes, nor on resume.
    shell::g_nWatchedThread = 2;
    shell::g_nPauseThreadNo = 2; // as the watched thread's report recorded it
    shell::DispatchCommand(169);
    EXPECT_EQ(p->m_nControl.load(), 1);
    EXPECT_EQ(p->m_shControlThreadNo.load(), 2);
    EXPECT_EQ(g_nBusyRunning.load(), 1);
    EXPECT_EQ(g_nBusyPaused.load(), 0);
    shell::DispatchCommand(144);
    EXPECT_EQ(p->m_nControl.load(), 0);
    EXPECT_EQ(g_nBusyRunning.load(), 1);
    // 149: a hand-over at the root level (the root's 3 plies of the #2), the
    // state and target before it saved.
    shell::DispatchCommand(149);
    EXPECT_EQ(p->m_nControl.load(), 2);
    EXPECT_EQ(p->m_shControlThreadNo.load(), -1);
    EXPECT_EQ(p->m_nSavedControl, 0);
    EXPECT_EQ(p->m_shSavedControlThreadNo, 2);
    EXPECT_EQ(p->m_shSkipPlyBound.load(), 3);
    UpdateBusyIndicator(0);
    MarkProblemSolving(false, 9);
    p->m_nControl = 0;
}

std::atomic<uint64_t> g_nFakeNow{0};
uint64_t FakeClock() { return g_nFakeNow.load(); }

// The time a result reports is solving time: a pause of the whole solve is
// not counted, from the pause to the resume or the stop; a pause of one
// thread is (the others go on), and a second pause adds nothing.
TEST_F(SolveControl, ThePausesOfTheWholeSolveAreNoSolvingTime) {
    SetPauseClock(FakeClock);
    TChessProblem* p = Problem(9);
    MarkProblemSolving(true, 9);
    g_nFakeNow = 1000;
    TSearchClock clock(9);
    clock.Start();
    // 6 s solving, 16 s paused, 6 s solving: 12 s.
    g_nFakeNow = 7000;
    shell::DispatchCommand(143);
    g_nFakeNow = 15000;
    shell::DispatchCommand(143);
    EXPECT_EQ(SolvePausedMs(9), 8000u) << "the open pause counts up to now";
    g_nFakeNow = 23000;
    shell::DispatchCommand(144);
    g_nFakeNow = 29000;
    EXPECT_EQ(clock.SolvingTimeMs(28000), 12000u);
    // A pause of one thread: the solve goes on.
    shell::g_nWatchedThread = 2;
    shell::g_nPauseThreadNo = 2;
    shell::DispatchCommand(169);
    g_nFakeNow = 31000;
    shell::DispatchCommand(144);
    EXPECT_EQ(clock.SolvingTimeMs(30000), 14000u);
    // The whole solve paused, then only one thread: the pause ends there.
    shell::DispatchCommand(143);
    g_nFakeNow = 34000;
    shell::DispatchCommand(169);
    g_nFakeNow = 40000;
    EXPECT_EQ(SolvePausedMs(9), 19000u);
    shell::DispatchCommand(144);
    shell::g_nWatchedThread = -1;
    // Stopped while paused: the pause ends with the stop.
    shell::DispatchCommand(143);
    g_nFakeNow = 45000;
    p->m_bIdle = 0;
    std::thread worker([p] {
        while (p->m_nControl.load() != 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        p->m_bIdle = 1;
        MarkProblemSolving(false, 9);
    });
    shell::DispatchCommand(142);
    worker.join();
    g_nFakeNow = 50000;
    EXPECT_EQ(SolvePausedMs(9), 24000u);
    clock.Stop();
    // The next solve starts with no pause.
    clock.Start();
    EXPECT_EQ(clock.SolvingTimeMs(500), 500u);
    clock.Stop();
    SetPauseClock(nullptr);
    p->m_nControl = 0;
    p->m_bStopRequested = 0;
    // A whole pause turned into a pause of one thread keeps the busy counts
    // of the pause: the next test starts from none.
    g_nBusyRunning = 0;
    g_nBusyPaused = 0;
}

// The clock of a searching thread: Stop lowers once what Start raised.
TEST_F(SolveControl, SearchClockLowersWhatItRaisedOnce) {
    TSearchClock clock(9);
    clock.Stop(); // nothing raised: nothing to lower
    EXPECT_EQ(g_nBusyRunning.load(), 0);
    clock.Start();
    EXPECT_EQ(g_nBusyRunning.load(), 1);
    EXPECT_EQ(g_bClockRunning.load(), 1);
    clock.Stop();
    clock.Stop();
    EXPECT_EQ(g_nBusyRunning.load(), 0);
    EXPECT_EQ(g_bClockRunning.load(), 0);
}

// The engine's levels name a hand-over by plies left: the ones below it end,
// the one at it goes on with its next move, and only a level equal to the
// root's reaches the root's own move. The root of a #5 has 9 plies; the root
// of a search the strip reports (a depth of a played position's ladder) has
// the plies of its line's first move.
TEST_F(SolveControl, HandOverAtTheRootNamesTheRootsPlies) {
    shell::GoToProblem(120, true, true, true);
    TChessProblem* p = Problem(120);
    ASSERT_EQ(p->m_nPlies, 9);
    MarkProblemSolving(true, 120);
    {
        std::lock_guard<std::recursive_mutex> lock(shell::DisplayLock);
        shell::g_nProgressProblemId = 120;
        shell::g_ProgressLines.assign(2, shell::TProgressLine{});
        shell::g_ProgressLines[0].m_nPliesBefore = 7; // the ladder's depth of 7 plies
        shell::g_ProgressLines[1].m_nPliesBefore = 6;
        shell::g_ProgressLines[1].m_nDepth = 1;
    }
    ReorderFirstLevelMove(599, -1, 0);
    EXPECT_EQ(p->m_shSkipPlyBound.load(), 7);
    // Before any report of its solve: the root of the full solve.
    shell::ResetEngineProgress();
    p->m_nControl = 1;
    p->m_shControlThreadNo = 4;
    ReorderFirstLevelMove(599, -1, 0);
    EXPECT_EQ(p->m_shSkipPlyBound.load(), 9);
    EXPECT_EQ(p->m_nControl.load(), 2);
    EXPECT_EQ(p->m_nSavedControl, 1);
    EXPECT_EQ(p->m_shSavedControlThreadNo, 4);
    EXPECT_EQ(p->m_nSkipParam.load(), 0);
    MarkProblemSolving(false, 120);
    // Not being solved: nothing changes.
    p->m_nControl = 0;
    ReorderFirstLevelMove(599, -1, 1);
    EXPECT_EQ(p->m_nControl.load(), 0);
}

// The user watches a thread by the ordinal the window shows for it; the
// engine knows it by its own number. With two levels and twelve threads a
// level, thread 13 is shown as 2: a pause of one thread and the thread-line
// commands are aimed at 13, which is what the engine compares.
TEST_F(SolveControl, OneThreadIsAimedAtByTheNumberTheEngineKnows) {
    TChessProblem* p = Problem(9);
    p->EnsureSearchData();
    TChessboard* root = p->GetStartBoard();
    TSearchData& data = *root->m_pSearchData;
    const int16_t threadNo = data.m_shThreadNo;
    const uint8_t perLevel = data.m_nThreadsPerLevel;
    const uint8_t levels = p->m_nMultithreadingLevels;
    data.m_shThreadNo = 13;
    data.m_nThreadsPerLevel = 12;
    p->m_nMultithreadingLevels = 2;
    TChessboard child = *root;
    child.m_pPrev = root;
    child.m_nPlies = uint16_t(root->m_nPlies - 1);
    shell::ResetEngineProgress();
    shell::g_nWatchedThread = 2;
    shell::OnEngineProgress(&child, "Solving");
    EXPECT_EQ(shell::g_nPauseThreadNo, 13);

    MarkProblemSolving(true, 9);
    UpdateBusyIndicator(1);
    shell::DispatchCommand(169);
    EXPECT_EQ(p->m_nControl.load(), 1);
    EXPECT_EQ(p->m_shControlThreadNo.load(), 13);
    shell::DispatchCommand(144);
    // Another thread chosen: until it reports, a pause of one thread cannot
    // name it and pauses the whole solve rather than the thread watched before.
    p->m_nThreads = 12;
    shell::g_PaintedTargets.m_WatchedThread = shell::TRect{620, 477, 645, 497};
    const bool started = shell::g_bStartupDone.exchange(true);
    shell::HandleButtonUp(630, 480, false);
    shell::g_bStartupDone = started;
    shell::g_PaintedTargets.m_WatchedThread = shell::TRect{};
    EXPECT_EQ(shell::g_nWatchedThread.load(), 3);
    shell::DispatchCommand(169);
    EXPECT_EQ(p->m_shControlThreadNo.load(), -1);
    shell::DispatchCommand(144);
    shell::OnEngineProgress(&child, "Solving"); // thread 13 is not the one watched now
    EXPECT_EQ(shell::g_nPauseThreadNo, -1);
    shell::g_nWatchedThread = 2;
    shell::OnEngineProgress(&child, "Solving");

    // The thread-line menu with no line under the pointer (a report took it
    // away): the watched thread at the root.
    {
        std::lock_guard<std::recursive_mutex> lock(shell::DisplayLock);
        shell::g_nHoveredLine = -1;
    }
    shell::DispatchCommand(256);
    EXPECT_EQ(p->m_nControl.load(), 2);
    EXPECT_EQ(p->m_shControlThreadNo.load(), 13);
    EXPECT_EQ(p->m_shSkipPlyBound.load(), 3); // the root of the #2
    EXPECT_EQ(p->m_nSkipParam.load(), 1);
    // With no thread watched, every thread.
    p->m_nControl = 0;
    shell::g_nWatchedThread = -1;
    shell::DispatchCommand(255);
    EXPECT_EQ(p->m_shControlThreadNo.load(), -1);

    UpdateBusyIndicator(0);
    MarkProblemSolving(false, 9);
    p->m_nControl = 0;
    data.m_shThreadNo = threadNo;
    data.m_nThreadsPerLevel = perLevel;
    p->m_nMultithreadingLevels = levels;
    shell::g_nPauseThreadNo = -1;
    shell::ResetEngineProgress();
}

// The thread-line commands hand over the move of the line pointed at: at
// the level of its plies left (the engine ends the levels below it and
// reorders that one), for the thread that searched it.
TEST_F(SolveControl, ThreadLineCommandsNameTheLevelOfTheLine) {
    shell::GoToProblem(120, true, true, true);
    TChessProblem* p = Problem(120);
    ASSERT_EQ(p->m_nPlies, 9);
    MarkProblemSolving(true, 120);
    struct Case {
        uint16_t pliesBefore; // the root move, Black's reply, White's second move
        int16_t threadNo;
        int command;
    } cases[] = {{9, 13, 255}, {8, 4, 256}, {7, 0, 257}};
    for (const Case& c : cases) {
        p->m_nControl = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(shell::DisplayLock);
            shell::g_ProgressLines.assign(3, shell::TProgressLine{});
            shell::g_ProgressLines[1].m_nPliesBefore = c.pliesBefore;
            shell::g_ProgressLines[1].m_shThreadNo = c.threadNo;
            shell::g_nHoveredLine = 1;
        }
        shell::DispatchCommand(c.command);
        EXPECT_EQ(p->m_nControl.load(), 2) << c.command;
        EXPECT_EQ(p->m_shSkipPlyBound.load(), c.pliesBefore) << c.command;
        EXPECT_EQ(p->m_shControlThreadNo.load(), c.threadNo) << c.command;
        EXPECT_EQ(p->m_nSkipParam.load(), c.command - 255);
    }
    MarkProblemSolving(false, 120);
    p->m_nControl = 0;
    shell::ResetEngineProgress();
}

TEST_F(SolveControl, StopWaitsForTheThreadAndRestoresTheBusyCount) {
    TChessProblem* p = Problem(9);
    MarkProblemSolving(true, 9);
    UpdateBusyIndicator(1);
    shell::DispatchCommand(143); // paused as a whole: the busy count went down
    ASSERT_EQ(g_nBusyRunning.load(), 0);
    // A stand-in solving thread: runs until it hears the stop, then ends as a
    // solving thread does (busy count down, out of both sets).
    p->m_bIdle = 0;
    std::thread worker([p] {
        while (p->m_nControl.load() != 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        p->m_bIdle = 1;
        UpdateBusyIndicator(0);
        MarkProblemSolving(false, 9);
    });
    shell::DispatchCommand(142);
    EXPECT_EQ(p->m_bIdle.load(), 1);
    EXPECT_FALSE(IsProblemSolving(9, false));
    EXPECT_FALSE(IsProblemStopPending(9));
    EXPECT_EQ(p->m_bStopRequested.load(), 1);
    worker.join();
    EXPECT_EQ(g_nBusyRunning.load(), 0);
    EXPECT_EQ(g_nBusyPaused.load(), 0);
    p->m_nControl = 0;
    p->m_bStopRequested = 0;
}

TEST_F(SolveControl, RealSolveStoppedByTheUser) {
    // The mate in five takes long enough to be stopped on the way.
    shell::GoToProblem(120, true, true, true);
    SetSolveThreadStarter(CountingStarter);
    shell::DispatchCommand(140);
    EXPECT_EQ(g_Held.started.load(), 1);
    shell::DispatchCommand(142);
    EXPECT_FALSE(IsProblemSolving(120, false));
    EXPECT_FALSE(IsProblemStopPending(120));
    EXPECT_EQ(Problem(120)->m_bIdle.load(), 1);
    WaitForSolveThreads();
    EXPECT_EQ(g_nBusyRunning.load(), 0);
    EXPECT_EQ(g_nFullSolvesRunning.load(), 0);
}

// Ctrl+F5 asks for the heuristics; Cancel there is no solve: no box, no
// result in the strip, no line in the program log, nothing played.
TEST_F(SolveControl, CancelledHeuristicsDialogReportsNoResult) {
    shell::GoToProblem(120, true, true, true);
    DialogScript cancel([](dialogs::TDialogModel& m) { m.Command(dialogs::kDialogCancel); });
    prompt.m_Texts.clear();
    shell::DispatchCommand(677);
    WaitForSolveThreads();
    EXPECT_EQ(cancel.m_Captions.size(), 1u);
    EXPECT_TRUE(prompt.m_Texts.empty()) << prompt.m_Texts[0];
    EXPECT_EQ(shell::GetStatusText(), "");
    const std::string log = ReadWholeFile(platform::ProgramLogPath());
    EXPECT_EQ(log.find("Engine has completed"), std::string::npos) << log;
    EXPECT_EQ(shell::GetShownBoard(), Problem(120)->GetStartBoard());
    EXPECT_FALSE(IsProblemSolving(120, false));
    EXPECT_EQ(g_bBoardLock.load(), 0);
}

// Ctrl+F5 and Ctrl+Shift+F5 show the heuristics dialog before a short solve
// too (a mate in two runs no pre-analysis): OK solves, Cancel solves nothing.
TEST_F(SolveControl, ChoosingHeuristicsAsksBeforeAShortSolveToo) {
    ASSERT_EQ(shell::CurrentProblemId.load(), 9u);
    {
        DialogScript confirm;
        shell::DispatchCommand(677);
        WaitForSolveThreads();
        ASSERT_EQ(confirm.m_Captions.size(), 1u);
        EXPECT_EQ(confirm.m_Captions[0], "Selection of heuristics");
    }
    std::string log = ReadWholeFile(platform::ProgramLogPath());
    EXPECT_NE(log.find("Engine has completed: Ne6-f4"), std::string::npos) << log;
    // The request was used up: F5 afterwards asks nothing.
    {
        DialogScript none;
        shell::ReturnToStartPosition(false, true);
        shell::DispatchCommand(140);
        WaitForSolveThreads();
        EXPECT_TRUE(none.m_Captions.empty());
    }
    shell::ReturnToStartPosition(false, true);
    DialogScript cancel([](dialogs::TDialogModel& m) { m.Command(dialogs::kDialogCancel); });
    shell::DispatchCommand(679);
    WaitForSolveThreads();
    EXPECT_EQ(cancel.m_Captions.size(), 1u);
    log = ReadWholeFile(platform::ProgramLogPath());
    size_t completions = 0;
    for (size_t at = log.find("Engine has completed"); at != std::string::npos;
         at = log.find("Engine has completed", at + 1))
        ++completions;
    EXPECT_EQ(completions, 2u) << "Ctrl+F5 and F5, not the cancelled one: " << log;
    EXPECT_EQ(shell::GetShownBoard(), Problem(9)->GetStartBoard());
    EXPECT_FALSE(IsProblemSolving(9, false));
}

// The engine's question whether to take another thread count stops the
// problem's clock while it stands, as the heuristics dialog does; the clock
// runs on after the answer.
TEST_F(SolveControl, TheClockStandsWhileTheThreadQuestionIsOpen) {
    struct ClockPrompt : AnsweringPrompt {
        std::mutex m_Lock;
        std::vector<std::string> m_Events; // "start", "stop", "question" of the clock of problem 1
        bool AskYesNo(const std::string& caption, const std::string& text) override {
            if (text.rfind("Engine wants to force a different number of threads (", 0) == 0) {
                std::lock_guard<std::mutex> lock(m_Lock);
                m_Events.push_back("question");
            }
            return AnsweringPrompt::AskYesNo(caption, text);
        }
        void StartTimer(int id, uint32_t) override { Note(id, "start"); }
        void StopTimer(int id) override { Note(id, "stop"); }
        void Note(int id, const char* what) {
            if (id != shell::kClockTimerBase + 1) return;
            std::lock_guard<std::mutex> lock(m_Lock);
            if (m_Events.empty() || m_Events.back() != what) m_Events.push_back(what);
        }
    } clocked;
    clocked.m_bAnswer = false; // one thread goes on
    OpenFolderFile("threads.cp", "UTF-8\n1 #8\n{\n\tFEN: 7k/R7/3Q4/7p/8/8/PP6/2K5\n}\n");
    ASSERT_EQ(shell::CurrentProblemId.load(), 1u);
    shell::DispatchCommand(140);
    WaitForSolveThreads();
    EXPECT_EQ(clocked.m_Events, (std::vector<std::string>{"start", "stop", "question", "start", "stop"}));
}

// The clock of a new solve reads 0:00 while the thread question stands, not
// the time the last solve of the problem took.
TEST_F(SolveControl, TheThreadQuestionShowsTheNewSolvesClock) {
    struct ClockPrompt : AnsweringPrompt {
        std::mutex m_Lock;
        std::vector<std::string> m_Shown; // the clock's text at each thread question
        bool AskYesNo(const std::string& caption, const std::string& text) override {
            if (text.rfind("Engine wants to force a different number of threads (", 0) == 0) {
                std::lock_guard<std::mutex> lock(m_Lock);
                m_Shown.push_back(shell::ClockText());
            }
            return AnsweringPrompt::AskYesNo(caption, text);
        }
    } clocked;
    clocked.m_bAnswer = false;
    OpenFolderFile("threads.cp", "UTF-8\n1 #8\n{\n\tFEN: 7k/R7/3Q4/7p/8/8/PP6/2K5\n}\n");
    ASSERT_EQ(shell::CurrentProblemId.load(), 1u);
    for (int second = 0; second < 35; ++second)
        shell::ProblemClockTimerProc(1); // the last solve: 0:35
    ASSERT_EQ(shell::ClockText(), "0:35");
    shell::DispatchCommand(140);
    WaitForSolveThreads();
    std::lock_guard<std::mutex> lock(clocked.m_Lock);
    EXPECT_EQ(clocked.m_Shown, (std::vector<std::string>{"0:00"}));
}

// A question during a pause of every solve leaves the stopped clock stopped;
// with the clock running it stands for the question and runs on after it.
TEST_F(SolveControl, AQuestionRestartsOnlyARunningClock) {
    struct TimerPrompt : AnsweringPrompt {
        std::vector<std::string> m_Events;
        void StartTimer(int id, uint32_t) override {
            if (id == shell::kClockTimerBase + 1) m_Events.push_back("start");
        }
        void StopTimer(int id) override {
            if (id == shell::kClockTimerBase + 1) m_Events.push_back("stop");
        }
    } timers;
    OpenFolderFile("clock.cp", "UTF-8\n1 #2\n{\n\tFEN: 7k/R7/3Q4/7p/8/8/PP6/2K5\n}\n");
    TChessProblem* problem = Problem(1);
    ASSERT_NE(problem, nullptr);
    problem->m_bIdle = 0; // being solved, every solve paused
    g_bClockRunning = 0;
    { TQuestionClockPause pause(problem); }
    EXPECT_TRUE(timers.m_Events.empty());
    EXPECT_EQ(g_bClockRunning.load(), 0);
    g_bClockRunning = 1;
    {
        TQuestionClockPause pause(problem);
        EXPECT_EQ(g_bClockRunning.load(), 0);
    }
    EXPECT_EQ(timers.m_Events, (std::vector<std::string>{"stop", "start"}));
    EXPECT_EQ(g_bClockRunning.load(), 1);
    g_bClockRunning = 0;
    problem->m_bIdle = 1;
}

// STOP before any key was found: the strip says the analysis was stopped
// (not an empty key list with its time), no box, no log line, the board at
// the start. The stop after keys were found is the slow suite's.
TEST_F(SolveControl, SolveStoppedBeforeAKeySaysSo) {
    shell::GoToProblem(133, true, true, true);
    shell::DispatchCommand(675);
    shell::DispatchCommand(142);
    WaitForSolveThreads();
    EXPECT_EQ(shell::GetStatusText(), "Analysis stopped by user");
    EXPECT_TRUE(prompt.m_Texts.empty()) << prompt.m_Texts[0];
    const std::string log = ReadWholeFile(platform::ProgramLogPath());
    EXPECT_EQ(log.find("Engine"), std::string::npos) << log;
    EXPECT_EQ(shell::GetShownBoard(), Problem(133)->GetStartBoard());
    EXPECT_EQ(g_bBoardLock.load(), 0);
}

TEST_F(SolveControl, EngineMovePlaysOnTheGameBoard) {
    shell::StartNewGameProblem();
    const uint32_t game = shell::CurrentProblemId.load();
    ASSERT_EQ(Problem(game)->m_nType, 4);
    shell::DispatchCommand(140); // leaves the set-up mode and asks the engine
    WaitForSolveThreads();
    EXPECT_FALSE(g_bEngineMoveRunning.load());
    EXPECT_EQ(SolvingProblemCount(), 0u);
    const TChessboard* shown = shell::GetShownBoard();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_nPlies, 254); // White has moved
    ASSERT_EQ(GetLastResult().m_Keys.size(), 1u);
    EXPECT_EQ(shown->m_LastMove.from, GetLastResult().m_Keys[0].from);
    EXPECT_FALSE(shell::GetStatusText().empty());
    EXPECT_TRUE(prompt.m_Texts.empty()) << prompt.m_Texts[0];
    // The engine answers for Black too.
    shell::DispatchCommand(140);
    WaitForSolveThreads();
    EXPECT_EQ(shell::GetShownBoard()->m_nPlies, 253);
}

TEST_F(SolveControl, EngineHandsTheSavedStateBack) {
    shell::GoToProblem(120, true, true, true);
    TChessProblem* p = Problem(120);
    SetSolveThreadStarter(CountingStarter);
    shell::DispatchCommand(140);
    // Wait until the root driver analyses its moves.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (p->m_nAnalysedMoves.load() == 0 && IsProblemSolving(120, false) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!IsProblemSolving(120, false)) GTEST_SKIP() << "solved before the hand-over could be asked";
    shell::DispatchCommand(149);
    bool handedBack = false;
    while (IsProblemSolving(120, false) && std::chrono::steady_clock::now() < deadline) {
        if (p->m_nControl.load() == 0) {
            handedBack = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const bool stillSolving = IsProblemSolving(120, false);
    shell::DispatchCommand(142);
    WaitForSolveThreads();
    if (!handedBack && !stillSolving) GTEST_SKIP() << "solved before the hand-over was heard";
    EXPECT_TRUE(handedBack);
}

// ---------------------------------------------------------------- auto-play
// The command that solves and shows the whole main variant (164): the full
// solve plays the key, Black's best defence its reply, the solve from the
// played position White's next move, and so on until the mate, each thread
// starting the next one as it finishes.

enum class TChainKind { Full, BestDefence, Played, Other };

struct ChainLog {
    std::mutex lock;
    std::vector<TChainKind> kinds;
    // What a finishing thread undid of the start of the thread it handed over to.
    std::vector<std::string> undone;
    std::atomic<TChessProblem*> problem{nullptr};
};
ChainLog g_Chain;

bool AnySolvingThreadCounted() {
    return g_nFullSolvesRunning.load() != 0 || g_nBestDefenceAnalyses.load() != 0 ||
           g_nPlayedPositionSolves.load() != 0;
}

TChainKind ChainKindOf(platform::ThreadProc proc) {
    return proc == &SolveProblemThreadProc               ? TChainKind::Full
           : proc == &played::FindBestDefenceThreadProc  ? TChainKind::BestDefence
           : proc == &SolveFromCurrentPositionThreadProc ? TChainKind::Played
                                                         : TChainKind::Other;
}

struct ChainStart {
    platform::ThreadProc proc;
    void* arg;
    uint16_t depth;
};

// A thread the chain hands over to: it waits until the thread that started
// it has ended, and looks whether that one undid what it had set.
uint32_t ChainEntry(void* raw) {
    const ChainStart start = *static_cast<ChainStart*>(raw);
    delete static_cast<ChainStart*>(raw);
    if (start.depth != 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (AnySolvingThreadCounted() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::lock_guard<std::mutex> lock(g_Chain.lock);
        if (g_bBoardLock.load() != 1) g_Chain.undone.push_back("board lock");
        if (g_Chain.problem.load()->m_nPliesCopy != start.depth) g_Chain.undone.push_back("solving depth");
    }
    return start.proc(start.arg);
}

// Runs on the thread that asks for the next analysis, before it goes on.
platform::Thread ChainStarter(platform::ThreadProc proc, void* arg, size_t stack, int32_t priority) {
    const TChainKind kind = ChainKindOf(proc);
    uint16_t depth = 0;
    {
        std::lock_guard<std::mutex> lock(g_Chain.lock);
        g_Chain.kinds.push_back(kind);
    }
    if (kind == TChainKind::BestDefence || kind == TChainKind::Played) {
        // What the new thread sets as it starts (the board lock at once, the
        // solving depth once it holds the gate) is set now, as if it had run
        // at once: the thread that started it must leave both alone.
        depth = shell::GetShownBoard()->m_nPlies;
        g_bBoardLock = 1;
        g_Chain.problem.load()->m_nPliesCopy = depth;
    }
    return platform::Thread::Start(ChainEntry, new ChainStart{proc, arg, depth}, stack, priority);
}

const PublishedProblem& Published(const std::string& id) {
    static const std::vector<PublishedProblem> rows = ReadPublishedDirectmates();
    for (const PublishedProblem& row : rows)
        if (row.id == id) return row;
    throw std::runtime_error(id + " is not in the published problems");
}

// A #2 and a #3 with one key each.
const char* const kChainProblems[] = {"loyd:86", "dawson:552"};

struct AutoPlayChain : SolveControl {
    void SetUp() override {
        SolveControl::SetUp();
        std::string text = "UTF-8\n";
        for (size_t i = 0; i < std::size(kChainProblems); ++i) {
            const PublishedProblem& p = Published(kChainProblems[i]);
            text += std::to_string(31 + i) + " #" + std::to_string(p.moves) +
                    "\n{\n\tFEN: " + p.fen.substr(0, p.fen.find(' ')) + "\n}\n";
        }
        WriteWholeFile(dir.File("chain.cp"), text);
        shell::OpenProblemFile(dir.File("chain.cp"), false);
        prompt.m_Texts.clear();
        prompt.m_Captions.clear();
    }
    void TearDown() override {
        shell::g_bShowMainVariantAfterSolve = 0;
        g_Chain.problem = nullptr;
        SolveControl::TearDown();
    }
};

TEST_F(AutoPlayChain, EndsInMateWithTheKeyPlayedFirst) {
    for (size_t index = 0; index < std::size(kChainProblems); ++index) {
        const PublishedProblem& published = Published(kChainProblems[index]);
        const uint32_t id = uint32_t(31 + index);
        shell::GoToProblem(int32_t(id), true, true, true);
        TChessProblem* problem = Problem(id);
        {
            std::lock_guard<std::mutex> lock(g_Chain.lock);
            g_Chain.kinds.clear();
            g_Chain.undone.clear();
        }
        g_Chain.problem = problem;
        SetSolveThreadStarter(ChainStarter);
        // The two kinds of played-position search never hold the gate together.
        std::atomic<bool> done{false};
        std::atomic<int> overlaps{0};
        const played::TPlayedGateCounts turnsBefore = played::PlayedGateCounts();
        std::thread watch([&] {
            while (!done.load()) {
                const played::TPlayedGateCounts counts = played::PlayedGateCounts();
                if (counts.m_nPlayedPosition > 0 && counts.m_nBestDefence > 0) ++overlaps;
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });

        shell::DispatchCommand(164);
        // No deadlock: the chain ends by itself, the mode switched off.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        bool ended = false;
        while (std::chrono::steady_clock::now() < deadline) {
            if (shell::g_bShowMainVariantAfterSolve.load() == 0 && !AnySolvingThreadCounted() &&
                g_nAnimationCounter.load() == 0 && SolvingProblemCount() == 0) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!ended) shell::StopAllSolves();
        WaitForSolveThreads();
        done = true;
        watch.join();
        SetSolveThreadStarter(nullptr);
        ASSERT_TRUE(ended) << published.id;

        // The line on the board: the key first, then the analyses' moves, a mate at the end.
        std::vector<const TChessboard*> line;
        for (const TChessboard* node = shell::GetShownBoard(); node; node = node->m_pPrev)
            line.insert(line.begin(), node);
        const int plies = 2 * published.moves - 1;
        ASSERT_EQ(line.size(), size_t(plies + 1)) << published.id;
        ASSERT_EQ(line.front(), problem->GetStartBoard()) << published.id;
        EXPECT_EQ(line.back()->m_nPlies, 0);
        EXPECT_NE(IsCheckmate(const_cast<TChessboard*>(line.back()), false), 0) << published.id;
        EXPECT_EQ(SplitUciList(published.keys).count(TSearchFixture::MoveText(line[1]->m_LastMove)), 1u)
            << published.id << " " << TSearchFixture::MoveText(line[1]->m_LastMove);
        // Every White move mates in the plies left, by the plain search.
        for (int ply = 0; ply < plies; ply += 2) {
            TSearchFixture plain;
            plain.SetRoot(GetFENString(*line[size_t(ply)], false), uint16_t(plies - ply));
            EXPECT_EQ(plain.ProvenKeys().count(TSearchFixture::MoveText(line[size_t(ply) + 1]->m_LastMove)),
                      1u)
                << published.id << " ply " << ply;
        }
        // Full solve, then best defence and played-position solve in turn.
        std::vector<TChainKind> expected{TChainKind::Full};
        for (int ply = 1; ply < plies; ply += 2) {
            expected.push_back(TChainKind::BestDefence);
            expected.push_back(TChainKind::Played);
        }
        {
            std::lock_guard<std::mutex> lock(g_Chain.lock);
            EXPECT_EQ(g_Chain.kinds, expected) << published.id;
            EXPECT_TRUE(g_Chain.undone.empty()) << published.id << ": " << g_Chain.undone.front();
        }
        EXPECT_EQ(overlaps.load(), 0) << published.id;
        // Both kinds took the gate (counted at each turn, however short it was).
        const played::TPlayedGateCounts turnsAfter = played::PlayedGateCounts();
        EXPECT_GT(turnsAfter.m_nPlayedPositionTurns, turnsBefore.m_nPlayedPositionTurns) << published.id;
        EXPECT_GT(turnsAfter.m_nBestDefenceTurns, turnsBefore.m_nBestDefenceTurns) << published.id;
        // Nothing is left marked or raised.
        EXPECT_EQ(SolvingProblemCount(), 0u);
        EXPECT_FALSE(IsProblemStopPending(int32_t(id)));
        EXPECT_EQ(g_bBoardLock.load(), 0);
        EXPECT_EQ(g_nBusyRunning.load(), 0);
        EXPECT_EQ(problem->m_nPliesCopy, problem->m_nPlies);
        EXPECT_EQ(problem->m_bFromPlayedPosition, 0);
        EXPECT_EQ(problem->m_bUseAnalysedPositions, 0);
        EXPECT_EQ(played::PlayedGateCounts().m_nPlayedPosition + played::PlayedGateCounts().m_nBestDefence,
                  0);
        EXPECT_TRUE(prompt.m_Texts.empty()) << prompt.m_Texts[0];
    }
}

// A line that mates before the stipulation's last move ends there: no
// defence is looked for in the mated position and no box says none was found.
// A mate in one stated as a #2 mates with the key; stated as a #3 and with a
// first move of each side pasted, with the move found from the played position.
TEST_F(SolveControl, AutoPlayEndsQuietlyAtAnEarlyMate) {
    const struct {
        const char* fen;
        int moves;
        const char* played;
    } cases[] = {{"7k/6pp/8/8/8/8/8/R5K1", 2, ""}, {"7k/1p4pp/8/8/8/8/8/R5K1", 3, "1.Kg2 b6"}};
    for (const auto& c : cases) {
        OpenFolderFile("early.cp", "UTF-8\n1 #" + std::to_string(c.moves) + "\n{\n\tFEN: " + c.fen + "\n}\n");
        if (*c.played) {
            platform::Ui().SetClipboardText(c.played);
            shell::DispatchCommand(620); // Ctrl+V plays them
            ASSERT_EQ(shell::GetShownBoard()->m_nPlies, 3) << c.fen;
        }
        prompt.m_Texts.clear();
        shell::DispatchCommand(164);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline &&
               (shell::g_bShowMainVariantAfterSolve.load() != 0 || g_nAnimationCounter.load() != 0 ||
                SolvingProblemCount() != 0))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        WaitForSolveThreads();
        TChessboard* shown = shell::GetShownBoard();
        ASSERT_NE(shown, nullptr) << c.fen;
        EXPECT_NE(IsCheckmate(shown, false), 0) << c.fen;
        EXPECT_GT(shown->m_nPlies, 0) << c.fen << ": the mate came early";
        EXPECT_EQ(shell::g_bShowMainVariantAfterSolve.load(), 0);
        EXPECT_TRUE(prompt.m_Texts.empty()) << c.fen << ": " << prompt.m_Texts[0];
    }
}

}  // namespace app_solve_solve_control_test
