#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "problems/problem.h"
#include "solver/driver_utilities.h"

namespace solver_driver_utilities_test {

namespace {

TEST(DriverUtilities, SolutionModeText) {
    EXPECT_EQ(FormatSolutionModeText(1, 1), "SnglSolution, 1thrd(s)");
    EXPECT_EQ(FormatSolutionModeText(5, 12), "SnglSolution,12thrd(s)");
    EXPECT_EQ(FormatSolutionModeText(6, 3), "AllSolutions, 3thrd(s)");
    EXPECT_EQ(FormatSolutionModeText(0, 4), " 4thrd(s)");
    // A count too long for the 16-byte buffer gives no count text.
    EXPECT_EQ(FormatSolutionModeText(2, size_t(1) << 62), "AllSolutions,");
}

// A root with two moves played below it: e2-e4 e7-e5.
struct ProgressLines : ::testing::Test {
    TChessProblem problem;
    TChessboard* root = problem.m_pBoard;
    TChessboard a{}, b{};
    void SetUp() override {
        root->m_nRootPlies = root->m_nPlies = 7;
        PutPiece(*root, 12, WP);
        PutPiece(*root, 52, BP);
        a = *root;
        a.m_pPrev = root;
        a.m_nPlies = 6;
        a.m_aBoard[12] = 0;
        a.m_aBoard[28] = WP;
        a.m_LastMove = MakeMove4(12, 28);
        b = a;
        b.m_pPrev = &a;
        b.m_nPlies = 5;
        b.m_aBoard[52] = 0;
        b.m_aBoard[36] = BP;
        b.m_LastMove = MakeMove4(52, 36);
    }
};

TEST_F(ProgressLines, ProgressLineOfTheRootHasNoMoves) {
    problem.m_fProgressPercent = 12.5f;
    problem.m_nNodes = 42;
    std::string line;
    FormatProgressLine(*root, line);
    EXPECT_EQ(line, "Pass 1, 12.5% 42             \r");
    EXPECT_EQ(CollectCurrentLine(*root), root->m_nHeuristics);
    EXPECT_TRUE(g_vCurrentLine.empty());
}

TEST_F(ProgressLines, ProgressLineShowsTheMovesAboveTheNode) {
    TChessboard c = b; // the node; its own move is not shown
    c.m_pPrev = &b;
    c.m_nPlies = 4;
    c.m_nHeuristics = 0x84;
    std::string line;
    FormatProgressLine(c, line);
    EXPECT_EQ(line, "Pass 1SH:84h, 1. e2-e4, e7-e5, 0.0% 0             \r");
    EXPECT_EQ(CollectCurrentLine(c), 0u);
    ASSERT_EQ(g_vCurrentLine.size(), 2u);
    EXPECT_EQ(g_vCurrentLine[0].m_strText, "e2-e4");
    EXPECT_EQ(g_vCurrentLine[0].m_nDepth, 0);
    EXPECT_EQ(g_vCurrentLine[1].m_nDepth, 1);
    // Each entry keeps the position its move leads to, the one the window
    // shows and copies while the entry is hovered, and the plies left before
    // its move (the level whose moves are listed beside it).
    EXPECT_EQ(g_vCurrentLine[1].m_aBoard[52], 0);
    EXPECT_EQ(g_vCurrentLine[1].m_aBoard[36], BP);
    EXPECT_EQ(g_vCurrentLine[1].m_aBoard[28], WP);
    EXPECT_EQ(g_vCurrentLine[0].m_aBoard[12], 0);
    EXPECT_EQ(g_vCurrentLine[0].m_aBoard[28], WP);
    EXPECT_EQ(g_vCurrentLine[0].m_nPliesBefore, root->m_nPlies);
    EXPECT_EQ(g_vCurrentLine[1].m_nPliesBefore, a.m_nPlies);
}

// The progress line counts the positions of the problem's temporary register:
// all of them, and those not doubtful.
TEST_F(ProgressLines, ProgressLineCountsTheTemporaryRegister) {
    problem.m_TempRegister.SetCapacity(0x4000, true);
    problem.m_TempRegister.Add(5, b.m_aBoard, true);
    problem.m_TempRegister.Add(6, a.m_aBoard, false);
    problem.m_TempRegister.AddToSubregister(5, root->m_aBoard, 0x4, 7);
    std::string line;
    FormatProgressLine(*root, line);
    EXPECT_EQ(line, "Pass 1,TR:3(2), 0.0% 0             \r");
}

// The console progress is written only where someone watches: by default
// only when standard error is a terminal (here it is not).
TEST_F(ProgressLines, ConsoleProgressOnlyWhenAsked) {
    ::testing::internal::CaptureStderr();
    SetConsoleProgress(0);
    PrintProgressLine(root);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ::testing::internal::CaptureStderr();
    SetConsoleProgress(1);
    PrintProgressLine(root);
    PrintProgressLine(root); // within the same quarter second: left out
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Pass 1, 0.0% 0             \r");
    SetConsoleProgress(-1);
}

} // namespace

}  // namespace solver_driver_utilities_test
