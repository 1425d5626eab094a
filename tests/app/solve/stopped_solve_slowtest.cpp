#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/command_dispatch.h"
#include "app/shell/commands/navigation.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/problem_file.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "app/solve/full_solve.h"
#include "app/solve/solve_control.h"
#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "platform/program_log.h"
#include "problems/problem.h"
#include "support/problem_test_helpers.h"
#include "support/solve_window_fixture.h"
#include "support/temp_dir.h"

namespace app_solve_stopped_solve_slowtest {

using namespace solve;

// Sample 133 without its f3 pawn as a mate in eight: five keys, the first
// after some seconds on four threads, all of them much later.
const char* kCollection = "UTF-8\n"
                          "9 #2\n{\n\tFEN: 2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8\n\tAnswer:  Ne6-f4\n}\n"
                          "133 #8\n{\n\tFEN: 3N4/r7/p7/k1r5/1R6/2P1N3/1K5B/8\n\tAnswer:  Bh2-d6\n}\n";

struct StoppedSolve : SolveWindowTest {
    ThreadSettingsScope fourThreads{4, 4};
    void SetUp() override {
        SolveWindowTest::SetUp();
        OpenFolderFile("stop.cp", kCollection);
        prompt.m_Texts.clear();
    }
    TChessProblem* Problem(uint32_t id) { return shell::OpenCollection().m_mapProblems.at(id).get(); }
    // Shift+F5 on 133, STOP after `seconds`; the status text it leaves.
    std::string SolveAndStopAfter(int seconds) {
        shell::GoToProblem(133, true, true, true);
        shell::DispatchCommand(675);
        for (int i = 0; i < seconds * 10 && IsProblemSolving(133, false); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shell::DispatchCommand(142);
        WaitForSolveThreads();
        return shell::GetStatusText();
    }
};

// A solve stopped after its first keys says "found so far" in the strip and
// in the program log, plays no key on the board, keeps none as the last
// result, and the problem shows its start when the user comes back.
TEST_F(StoppedSolve, KeysFoundSoFarAreNoAnswer) {
    std::string status = SolveAndStopAfter(8);
    if (status == "Analysis stopped by user") status = SolveAndStopAfter(30); // a busy machine
    ASSERT_EQ(status.rfind("Solutions found so far: ", 0), 0u) << status;
    EXPECT_NE(status.find(" sec.)"), std::string::npos) << status;
    const std::string log = ReadWholeFile(platform::ProgramLogPath());
    EXPECT_NE(log.find("Engine stopped: Solutions found so far: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Engine has completed"), std::string::npos) << log;
    for (const std::string& text : prompt.m_Texts) // the engine may ask about its thread count
        EXPECT_EQ(text.find("olution"), std::string::npos) << "a result box: " << text;
    EXPECT_EQ(shell::GetShownBoard(), Problem(133)->GetStartBoard());
    EXPECT_EQ(Problem(133)->m_pCurrentNode, Problem(133)->GetStartBoard());
    EXPECT_TRUE(GetLastResult().m_Keys.empty());
    EXPECT_EQ(Problem(133)->m_vAnswer.size(), 1u) << "the file's answer stays as it was";
    EXPECT_EQ(g_bBoardLock.load(), 0);
    shell::GoToProblem(9, true, true, true);
    shell::GoToProblem(133, true, true, true);
    EXPECT_EQ(shell::GetShownBoard(), Problem(133)->GetStartBoard());
    // START now solves the problem from its start again (no played position).
    shell::DispatchCommand(140);
    WaitForSolveThreads();
    EXPECT_EQ(shell::GetStatusText().find("Solutions found so far"), std::string::npos);
    EXPECT_NE(shell::GetShownBoard(), Problem(133)->GetStartBoard()) << "a complete solve plays its key";
}

// A solve the user left, stopped later: its box says "found so far" and the
// problem stays at its start.
TEST_F(StoppedSolve, OfAProblemLeftSaysFoundSoFar) {
    shell::GoToProblem(133, true, true, true);
    shell::DispatchCommand(675);
    prompt.m_nThreeWay = platform::Answer::No; // leave it running
    shell::GoToProblem(9, true, true, true);
    ASSERT_EQ(shell::CurrentProblemId.load(), 9u);
    for (int i = 0; i < 100 && IsProblemSolving(133, false); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    prompt.m_Texts.clear();
    shell::StopAllSolves();
    WaitForSolveThreads();
    std::vector<std::string> boxes;
    for (const std::string& text : prompt.m_Texts)
        if (text.find("olution") != std::string::npos) boxes.push_back(text);
    ASSERT_LE(boxes.size(), 1u);
    if (boxes.empty()) GTEST_SKIP() << "no key within ten seconds: nothing to report";
    EXPECT_EQ(boxes[0].rfind("Solutions found so far: ", 0), 0u) << boxes[0];
    EXPECT_EQ(Problem(133)->m_pCurrentNode, Problem(133)->GetStartBoard());
}

} // namespace app_solve_stopped_solve_slowtest
