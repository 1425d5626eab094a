#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "app/shell/command_dispatch.h"
#include "app/shell/commands/command_table.h"
#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/navigation.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/problem_file.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "app/solve/engine_move.h"
#include "app/solve/full_solve.h"
#include "app/solve/result_texts.h"
#include "app/solve/solve_control.h"
#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "platform/program_log.h"
#include "problems/problem.h"
#include "problems/solving_control.h"
#include "solver/options.h"
#include "support/answering_prompt.h"
#include "support/problem_test_helpers.h"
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

// Sample mates in two (9, 10) and a mate in five (120).
const char* kCollection = "UTF-8\n"
                          "9 #2\n{\n\tDescription: nine\n\tFEN: 2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8\n\tAnswer:  Ne6-f4\n}\n"
                          "10 #2\n{\n\tDescription: ten\n\tFEN: 6B1/2p1ppN1/8/3k1b1R/Q2p4/5P2/K6B/8\n\tAnswer:  "
                          "Ng7-e6\n}\n"
                          "120 #5\n{\n\tFEN: b6K/3pBN1p/3Np3/r7/2Qn1k2/1p2Rp1P/2p2Pp1/b1nq2r1\n\tAnswer:  Be7-h4\n}\n";

struct SolveControl : ::testing::Test {
    TempDir dir;
    AnsweringPrompt prompt;
    ThreadSettingsScope threads{1, 1};
    std::string savedStart = GetStartDirectory();
    void SetUp() override {
        shell::ResetWindowState();
        SetStartDirectory(dir.Path());
        SetLanguageId(1);
        platform::SetProgramLogDirectory(dir.Path());
        g_nKeyAnimationDelayMs = 1;
        g_nRegressionAnimationDelayMs = 1;
        g_Held.release = false;
        g_Held.started = 0;
        g_Held.fail = false;
        WriteWholeFile(dir.File("solve.cp"), kCollection);
        shell::OpenProblemFile(dir.File("solve.cp"), false);
        shell::RegisterWindowCommands();
        InstallSolveControl();
        prompt.m_Texts.clear();
        prompt.m_Captions.clear();
    }
    void TearDown() override {
        g_Held.release = true;
        WaitForSolveThreads();
        SetSolveThreadStarter(nullptr);
        g_nKeyAnimationDelayMs = 800;
        g_nRegressionAnimationDelayMs = 100;
        platform::SetProgramLogDirectory(".");
        shell::CloseProblemFileWatch();
        shell::ResetWindowState();
        SetStartDirectory(savedStart);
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

TEST_F(SolveControl, ThreadThatCannotStartLeavesNothingMarked) {
    SetSolveThreadStarter(HoldingStarter);
    g_Held.fail = true;
    shell::DispatchCommand(140);
    EXPECT_EQ(SolvingProblemCount(), 0u);
    EXPECT_FALSE(shell::IsCurrentProblemSolving());
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "The thread solving the problem could not be started.");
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
    shell::DispatchCommand(169);
    EXPECT_EQ(p->m_nControl.load(), 1);
    EXPECT_EQ(p->m_shControlThreadNo.load(), 2);
    EXPECT_EQ(g_nBusyRunning.load(), 1);
    EXPECT_EQ(g_nBusyPaused.load(), 0);
    shell::DispatchCommand(144);
    EXPECT_EQ(p->m_nControl.load(), 0);
    EXPECT_EQ(g_nBusyRunning.load(), 1);
    // 149: a hand-over at the root level, the state and target before it saved.
    shell::DispatchCommand(149);
    EXPECT_EQ(p->m_nControl.load(), 2);
    EXPECT_EQ(p->m_shControlThreadNo.load(), -1);
    EXPECT_EQ(p->m_nSavedControl, 0);
    EXPECT_EQ(p->m_shSavedControlThreadNo, 2);
    EXPECT_EQ(p->m_shSkipPlyBound.load(), 2);
    UpdateBusyIndicator(0);
    MarkProblemSolving(false, 9);
    p->m_nControl = 0;
}

TEST_F(SolveControl, HandOverOnAMateInFiveNamesLevelFive) {
    shell::GoToProblem(120, true, true, true);
    TChessProblem* p = Problem(120);
    ASSERT_EQ(p->m_nPlies, 9);
    MarkProblemSolving(true, 120);
    p->m_nControl = 1;
    p->m_shControlThreadNo = 4;
    ReorderFirstLevelMove(599, -1, 0);
    EXPECT_EQ(p->m_shSkipPlyBound.load(), 5);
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

}  // namespace app_solve_solve_control_test
