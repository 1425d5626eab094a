#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "app/shell/command_dispatch.h"
#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/navigation.h"
#include "app/shell/problem_file.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "app/solve/full_solve.h"
#include "app/solve/played/played_gate.h"
#include "app/solve/played/played_solve.h"
#include "app/solve/result_texts.h"
#include "app/solve/solve_control.h"
#include "chess/board/board.h"
#include "chess/board/fen.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "chess/notation/move_text.h"
#include "chess/predicates/mates/checkmate.h"
#include "globalreg/engine_progress.h"
#include "globalreg/generator/generator_driver.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "problems/problem.h"
#include "solver/root/preanalysis.h"
#include "support/problem_test_helpers.h"
#include "support/register_store.h"
#include "support/search_fixture.h"
#include "support/solve_window_fixture.h"
#include "support/thread_state.h"

namespace app_solve_played_played_solve_test {

using namespace solve;

// Published problems (a #2 by Loyd, a #3 by Dawson), a queen ending to be
// played into a mate in one with thirteen plies left, a rook ending, and a
// board for an illegal position.
const char* kPlayedCollection = "UTF-8\n"
                                "20 #2\n{\n\tFEN: 2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8\n}\n"
                                "21 #3\n{\n\tDescription: dawson\n\tFEN: 8/8/Q4N2/5k2/1p3P2/4P3/6P1/1K6\n}\n"
                                "22 #8\n{\n\tFEN: 1k6/8/1K6/8/8/8/8/2Q5\n}\n"
                                "23 #3\n{\n\tFEN: 6k1/8/8/6K1/8/8/8/R7\n}\n"
                                "24 #3\n{\n\tFEN: 4k3/8/8/8/8/8/8/R3K3\n}\n"
                                "25 #5\n{\n\tFEN: b6K/3pBN1p/3Np3/r7/2Qn1k2/1p2Rp1P/2p2Pp1/b1nq2r1\n}\n";

// Starts threads only when released.
std::atomic<bool> g_bReleased{true};
struct THeldStart {
    platform::ThreadProc proc;
    void* arg;
};
uint32_t HeldEntry(void* raw) {
    const THeldStart start = *static_cast<THeldStart*>(raw);
    delete static_cast<THeldStart*>(raw);
    while (!g_bReleased.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return start.proc(start.arg);
}
platform::Thread HoldingStarter(platform::ThreadProc proc, void* arg, size_t stack, int32_t priority) {
    return platform::Thread::Start(HeldEntry, new THeldStart{proc, arg}, stack, priority);
}

// Records the kernel id of the thread it starts.
std::atomic<long> g_nStartedTid{0};
uint32_t RecordingEntry(void* raw) {
    g_nStartedTid = CurrentThreadId();
    const THeldStart start = *static_cast<THeldStart*>(raw);
    delete static_cast<THeldStart*>(raw);
    return start.proc(start.arg);
}
platform::Thread RecordingStarter(platform::ThreadProc proc, void* arg, size_t stack, int32_t priority) {
    return platform::Thread::Start(RecordingEntry, new THeldStart{proc, arg}, stack, priority);
}

struct PlayedSolve : SolveWindowTest {
    void SetUp() override {
        SolveWindowTest::SetUp();
        g_bReleased = true;
        OpenFolderFile("played.cp", kPlayedCollection);
    }
    void TearDown() override {
        g_bReleased = true;
        SolveWindowTest::TearDown();
        g_bAskForHeuristicsOnce = 0;
    }
    TChessProblem& Problem(uint32_t id) { return *shell::OpenCollection().m_mapProblems.at(id); }
    // Shows the problem and plays the moves on its board.
    TChessboard* PlayOn(uint32_t id, const std::string& moves) {
        shell::GoToProblem(int32_t(id), true, true, true);
        Problem(id).EnsureSearchData();
        TChessboard* reached = PlayMoveList(shell::GetShownBoard(), moves);
        if (reached) shell::ShowProblemPosition(reached, false, true);
        return reached;
    }
    void Solve() {
        shell::DispatchCommand(140);
        WaitForSolveThreads();
    }
    void ExpectNothingRunning() {
        EXPECT_EQ(SolvingProblemCount(), 0u);
        EXPECT_EQ(g_nPlayedPositionSolves.load(), 0);
        EXPECT_EQ(played::RunningPlayedSearches(played::TPlayedSearchKind::PlayedPosition), 0);
        EXPECT_EQ(g_bBoardLock.load(), 0);
        EXPECT_EQ(g_nBusyRunning.load(), 0);
    }
};

// Polls for up to ten seconds until the condition holds.
template <class Condition> bool PollFor(Condition condition) {
    const auto start = std::chrono::steady_clock::now();
    while (!condition()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The first move found is counted as a move animation while it is played
// out, as every other animation is: an analysis that waits for the board
// never takes it in the middle of one.
TEST_F(PlayedSolve, TheFirstMoveIsCountedWhileItIsPlayedOut) {
    TChessboard* played = PlayOn(20, "Ne6-f4 Rh7-h6");
    ASSERT_NE(played, nullptr);
    g_nKeyAnimationDelayMs = 150;
    shell::DispatchCommand(140);
    int64_t counted = -1;
    const bool highlighted = PollFor([&] {
        if (g_nHighlightFrom.load() == 255) return false;
        counted = g_nAnimationCounter.load();
        return true;
    });
    WaitForSolveThreads();
    g_nKeyAnimationDelayMs = 1;
    ASSERT_TRUE(highlighted);
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(g_nAnimationCounter.load(), 0);
    EXPECT_EQ(shell::GetShownBoard()->m_pPrev, played);
    ExpectNothingRunning();
}

// The user takes Black's move back and plays another while the mate is
// played out: the new position stands on the same node of the stack, and
// the move found for the old one is not played on it.
TEST_F(PlayedSolve, TheFirstMoveIsPlayedOnlyOnThePositionAnalysed) {
    TChessboard* played = PlayOn(20, "Ne6-f4 Rh7-h6");
    ASSERT_NE(played, nullptr);
    TChessboard* before = played->m_pPrev;
    g_nKeyAnimationDelayMs = 150;
    shell::DispatchCommand(140);
    ASSERT_TRUE(PollFor([] { return g_nHighlightFrom.load() != 255; }));
    shell::ShowProblemPosition(before, false, true);
    TChessboard* other = PlayMoveList(before, "Rh7-h5");
    ASSERT_EQ(other, played); // the same node, another position
    shell::ShowProblemPosition(other, false, true);
    WaitForSolveThreads();
    g_nKeyAnimationDelayMs = 1;
    EXPECT_EQ(shell::GetShownBoard(), other);
    ExpectNothingRunning();
}

// A solve run without the window's callback before (a regression test's
// solve, a granted request for one thread) left the engine reporting to the
// console: every solve the window starts reports to the window again.
void ReportToNowhere(TChessboard*, const void*) {}

TEST_F(PlayedSolve, EverySolveReportsItsProgressToTheWindow) {
    shell::GoToProblem(20, true, true, true);
    SetEngineProgressCallback(&ReportToNowhere);
    Solve(); // the full solve, from the start position
    EXPECT_EQ(GetEngineProgressCallback(), &shell::OnEngineProgress);
    SetEngineProgressCallback(&ReportToNowhere);
    shell::ShowProblemPosition(Problem(20).GetStartBoard(), false, true);
    TChessboard* played = PlayMoveList(shell::GetShownBoard(), "Ne6-f4 Rh7-h6");
    ASSERT_NE(played, nullptr);
    shell::ShowProblemPosition(played, false, true);
    Solve(); // from the played position
    EXPECT_EQ(GetEngineProgressCallback(), &shell::OnEngineProgress);
    ExpectNothingRunning();
}

// The window paints under the display lock; the analysis takes the shown
// board only once a paint under way has ended.
TEST_F(PlayedSolve, TheAnalysisWaitsForAPaintUnderWay) {
    TChessboard* played = PlayOn(20, "Ne6-f4 Rh7-h6");
    ASSERT_NE(played, nullptr);
    TChessProblem& p = Problem(20);
    ASSERT_EQ(p.m_nPliesCopy, 3);
    SetSolveThreadStarter(RecordingStarter);
    g_nStartedTid = 0;
    {
        std::lock_guard<std::recursive_mutex> painting(shell::DisplayLock);
        shell::DispatchCommand(140);
        while (g_nStartedTid.load() == 0)
            std::this_thread::yield();
        WaitUntilSleepingOr(g_nStartedTid.load(), [] { return false; });
        EXPECT_EQ(p.m_nPliesCopy, 3) << "the solve took the board during the paint";
    }
    WaitForSolveThreads();
    SetSolveThreadStarter(nullptr);
    EXPECT_EQ(shell::GetShownBoard()->m_pPrev, played);
    ExpectNothingRunning();
}

// One ply left: the depth set is {1}; the mate is found, shown with its
// mark and the time, and played on the board.
TEST_F(PlayedSolve, MateInOneIsFoundAndPlayed) {
    TChessboard* played = PlayOn(20, "Ne6-f4 Rh7-h6");
    ASSERT_NE(played, nullptr);
    ASSERT_EQ(played->m_nPlies, 1);
    Solve();
    EXPECT_EQ(shell::GetStatusText().rfind("Qg8-f8x model mate (", 0), 0u) << shell::GetStatusText();
    EXPECT_NE(shell::GetStatusText().find(" sec.)"), std::string::npos);
    TChessboard* shown = shell::GetShownBoard();
    ASSERT_NE(shown, played);
    EXPECT_EQ(shown->m_pPrev, played);
    EXPECT_NE(IsCheckmate(shown, false), 0);
    // Below 13 plies nothing is kept in the result register; the board is the window's again.
    EXPECT_EQ(Problem(20).m_ResultRegister.Find(1, played->m_aBoard), 0xFE);
    EXPECT_EQ(played->m_nRootPlies, 3);
    EXPECT_EQ(Problem(20).m_bFromPlayedPosition, 0);
    EXPECT_EQ(Problem(20).m_nPliesCopy, Problem(20).m_nPlies);
    EXPECT_TRUE(prompt.m_Texts.empty()) << prompt.m_Texts[0];
    ExpectNothingRunning();
}

// Three plies left after the published key and a reply: the move played is
// one the plain search proves from that position.
TEST_F(PlayedSolve, ContinuationOfAPublishedThreeMoverIsAProvenKey) {
    TChessboard* played = PlayOn(21, "Nf6-g4 Kf5-e4");
    ASSERT_NE(played, nullptr);
    const std::string fen = GetFENString(*played, false);
    Solve();
    TChessboard* shown = shell::GetShownBoard();
    ASSERT_EQ(shown->m_pPrev, played);
    TSearchFixture plain;
    plain.SetRoot(fen, 3);
    EXPECT_EQ(plain.ProvenKeys(), (std::set<std::string>{TSearchFixture::MoveText(shown->m_LastMove)}));
    EXPECT_EQ(shell::GetStatusText().rfind("Qa6-c6", 0), 0u) << shell::GetStatusText();
    ExpectNothingRunning();
}

// A wrong first move: no mate is left within the plies; the box says so and
// nothing is played.
TEST_F(PlayedSolve, NoMateLeftSaysSoInABox) {
    TChessboard* played = PlayOn(21, "Qa6-a7 Kf5-e6");
    ASSERT_NE(played, nullptr);
    Solve();
    EXPECT_EQ(shell::GetShownBoard(), played);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Captions[0], "Result of analysis");
    EXPECT_EQ(prompt.m_Texts[0], "No solution found");
    ExpectNothingRunning();
}

// STOP of the solve from a played position before it found anything: no
// "No solution found" box (nothing was proved), the strip says it stopped.
TEST_F(PlayedSolve, StopBeforeAnythingWasFoundIsNoProofOfNoMate) {
    // Sample 120 with a wrong first move: four moves left, no mate, a search of some time.
    TChessboard* played = PlayOn(25, "Qc4-b4 Rg1-h1");
    ASSERT_NE(played, nullptr);
    prompt.m_Texts.clear();
    shell::DispatchCommand(140);
    shell::DispatchCommand(142);
    WaitForSolveThreads();
    EXPECT_TRUE(prompt.m_Texts.empty()) << prompt.m_Texts[0];
    EXPECT_EQ(shell::GetStatusText(), "Analysis stopped by user");
    EXPECT_EQ(shell::GetShownBoard(), played);
    ExpectNothingRunning();
}

// Thirteen plies left, the king and queen as the board shows them: the
// searched result is kept in the problem's result register.
TEST_F(PlayedSolve, ResultFromThirteenPliesIsKept) {
    // The register is not reread from files when the move is shown.
    Problem(22).m_ResultRegister.m_bNoFiles = 1;
    TChessboard* played = PlayOn(22, "Kb6-a6 Kb8-a8");
    ASSERT_NE(played, nullptr);
    ASSERT_EQ(played->m_nPlies, 13);
    Solve();
    EXPECT_EQ(shell::GetStatusText().rfind("Qc1-c8x (", 0), 0u) << shell::GetStatusText();
    EXPECT_EQ(Problem(22).m_ResultRegister.Find(13, played->m_aBoard), 1);
    ExpectNothingRunning();
}

// Every White move is classified by a real rook table: the answer comes
// from the register, with no clock and no search.
TEST_F(PlayedSolve, TableAnswerNamesTheRegister) {
    TRegisterFolder folder;
    {
        TSearchFixture run;
        run.SetRoot("4k3/8/8/8/8/8/8/3RK3 w - - 0 1", 3);
        ASSERT_EQ(GenerateGlobalRegister(run.problem, nullptr, 2), 1);
        UnloadRegisterParts(false);
    }
    prompt.m_Texts.clear();
    TChessboard* played = PlayOn(23, "Kg5-g6 Kg8-h8");
    ASSERT_NE(played, nullptr);
    // A request for heuristics made for this solve is used up though no search runs.
    g_bAskForHeuristicsOnce = 1;
    // The window's look-up of the position has loaded the table (a search
    // of three plies would not load it).
    {
        TGlobalRegisterUse table(GetGlobalRegisterForPosition(*played));
        ASSERT_TRUE(table);
    }
    Solve();
    const std::string status = shell::GetStatusText();
    EXPECT_EQ(status.rfind("Ra1-a8x", 0), 0u) << status;
    EXPECT_NE(status.find(" (from register)"), std::string::npos) << status;
    EXPECT_EQ(status.find(" sec.)"), std::string::npos) << status;
    EXPECT_EQ(shell::GetShownBoard()->m_pPrev, played);
    EXPECT_EQ(g_bAskForHeuristicsOnce.load(), 0);
    ExpectNothingRunning();
    UnloadRegisterParts(false);
}

// The one-shot request for heuristics (Ctrl with the solve) belongs to the
// solve it was made for: the ladder asks it at each depth and leaves none of
// it for the next solve, which would otherwise open the dialog unasked.
TEST_F(PlayedSolve, HeuristicsRequestIsNotLeftForTheNextSolve) {
    TChessboard* played = PlayOn(21, "Nf6-g4 Kf5-e4");
    ASSERT_NE(played, nullptr);
    g_bAskForHeuristicsOnce = 1;
    Solve();
    EXPECT_EQ(shell::GetShownBoard()->m_pPrev, played);
    EXPECT_EQ(g_bAskForHeuristicsOnce.load(), 0);
    ExpectNothingRunning();
}

// The user goes to another problem meanwhile: the move found is played on
// the solved problem's own board and reported in the completion box.
TEST_F(PlayedSolve, OtherProblemShownGetsTheCompletionBox) {
    TChessboard* played = PlayOn(20, "Ne6-f4 Rh7-h6");
    ASSERT_NE(played, nullptr);
    SetSolveThreadStarter(HoldingStarter);
    g_bReleased = false;
    shell::DispatchCommand(140);
    prompt.m_nThreeWay = platform::Answer::No; // do not stop the solve
    shell::GoToProblem(21, true, true, true);
    prompt.m_Texts.clear();
    prompt.m_Captions.clear();
    g_bReleased = true;
    WaitForSolveThreads();
    ASSERT_EQ(prompt.m_Captions.size(), 1u);
    EXPECT_EQ(prompt.m_Captions[0], "Thread solving problem 20 has completed successfully.");
    EXPECT_NE(prompt.m_Texts[0].find("Qg8-f8"), std::string::npos) << prompt.m_Texts[0];
    ASSERT_NE(Problem(20).m_pCurrentNode, nullptr);
    EXPECT_EQ(Problem(20).m_pCurrentNode->m_pPrev, played);
    EXPECT_EQ(shell::CurrentProblemId.load(), 21u);
    ExpectNothingRunning();
}

// An analysed position with the black king in check and White to move
// fails: the box shows the reason, the problem is no longer being solved and
// the board is as the user left it.
TEST_F(PlayedSolve, IllegalPositionFailsWithItsReason) {
    shell::GoToProblem(24, true, true, true);
    TChessProblem& problem = Problem(24);
    problem.EnsureSearchData();
    TChessboard* start = problem.GetStartBoard();
    TChessboard& node = ChildOnNextRecord(*start);
    node.m_nPlies = 3;
    node.m_LastMove = TMove{4, 12, 0, 0};
    node.m_aBoard[0] = EMPTY;
    node.m_aBoard[56] = WR; // the rook on a8 checks the king on e8
    CheckPosition(node, false);
    shell::ShowProblemPosition(&node, false, true);
    const std::vector<uint8_t> before(node.m_aBoard, node.m_aBoard + 64);
    Solve();
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Captions[0], "An error occurred");
    EXPECT_EQ(prompt.m_Texts[0], "Black king cannot be checked in the mate task starting postition.");
    EXPECT_EQ(shell::GetShownBoard(), &node);
    EXPECT_EQ(std::vector<uint8_t>(node.m_aBoard, node.m_aBoard + 64), before);
    EXPECT_EQ(node.m_nPlies, 3);
    EXPECT_EQ(shell::GetStatusText(), "");
    ExpectNothingRunning();
}

TEST(PlayedSolveTexts, StipulationAndBoxTexts) {
    EXPECT_EQ(StipulatedOddPlies(9), 9);
    EXPECT_EQ(StipulatedOddPlies(10), 9);
    SetLanguageId(1);
    EXPECT_EQ(NoSolutionFoundText(L""), "No solution found");
    EXPECT_EQ(NoSolutionFoundText(L" >> #6 Ra1-a8"), "No solution found ( >> #6 Ra1-a8)");
    EXPECT_EQ(NoSolutionFoundText(PassWithoutHeuristicsOffNote()),
              "No solution found ( NOTE: Pass without heuristics is currently switched off (see heuristics "
              "selection dialog box))");
    SetLanguageId(0);
    EXPECT_EQ(FromRegisterMarkText(), L" (z rejestru)");
    EXPECT_EQ(ResultOfAnalysisCaption(), "Wynik poszukiwania mata");
    SetLanguageId(1);
}

} // namespace app_solve_played_played_solve_test
