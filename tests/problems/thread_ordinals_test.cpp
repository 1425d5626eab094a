#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "problems/thread_ordinals.h"
#include "problems/problem.h"
#include "problems/root_move_solver.h"

namespace problems_thread_ordinals_test {

namespace {

struct ThreadOrdinals : ::testing::Test {
    TChessProblem problem;
    TChessboard node{};
    void SetUp() override {
        node = *problem.m_pBoard;
        node.m_pSearchData->m_nThreadsPerLevel = 4;
        problem.m_nMultithreadingLevels = 4;
    }
    void Played(int moves, int16_t threadNo) {
        node.m_nRootPlies = 21;
        node.m_nPlies = uint16_t(21 - 2 * moves);
        node.m_pSearchData->m_shThreadNo = threadNo;
    }
};

TEST_F(ThreadOrdinals, WithoutRootSolver) {
    Played(0, 0);
    EXPECT_EQ(GetThreadOrdinal(node), 4);
    EXPECT_TRUE(IsThreadInControlRange(node, 4));
    EXPECT_FALSE(IsThreadInControlRange(node, 5));
    Played(3, 5);
    EXPECT_EQ(GetThreadOrdinal(node), 40);
    EXPECT_TRUE(IsThreadInControlRange(node, 40));
    EXPECT_FALSE(IsThreadInControlRange(node, 41));
    Played(4, 5); // at the multithreading levels: never in range
    EXPECT_FALSE(IsThreadInControlRange(node, int16_t(GetThreadOrdinal(node))));
}

// The first ordinal a split hands out, by the threads per level T (the
// fan-out D = T without a root solver), the splitting thread's ordinal and
// the full moves played at the split node.
TEST_F(ThreadOrdinals, FirstOrdinalOfASplit) {
    struct Row {
        uint8_t threadsPerLevel;
        int16_t threadNo;
        int moves;
        int32_t first;
    };
    const Row rows[] = {
        {4, 2, 1, 12},   // root-move worker 2: threads 12 to 15
        {4, 13, 2, 56},  // its thread 13 one move deeper: threads 56 to 59
        {4, 0, 1, 4},    // the first level holds 4 to 19
        {4, 3, 1, 16},
        {4, 4, 2, 20},   // the second 20 to 83
        {4, 19, 2, 80},
        {4, 20, 3, 100}, // the third 100 to 355
        {4, 83, 3, 352},
        {4, 0, 0, 4},    // a split at the root's own move numbers as one move played
        {1, 0, 1, 1},    // one solving thread, one thread per split: 1, then 2, then 4
        {1, 1, 2, 2},
        {1, 2, 3, 4},
    };
    for (const Row& r : rows) {
        node.m_pSearchData->m_nThreadsPerLevel = r.threadsPerLevel;
        Played(r.moves, r.threadNo);
        EXPECT_EQ(GetThreadOrdinal(node), r.first)
            << "T " << int(r.threadsPerLevel) << ", thread " << r.threadNo << ", moves " << r.moves;
    }
}

TEST_F(ThreadOrdinals, RootSolverCapsTheFanOut) {
    TRootMoveSolver solver(2, 2);
    TSearchData* solverData = solver.m_pSearchData;
    static_cast<TChessboard&>(solver) = *problem.m_pBoard;
    solver.m_pSearchData = solverData;
    solver.m_nPrevThreadCount = 3;
    TChessboard* own = problem.m_pBoard;
    problem.m_pBoard = &solver;
    problem.m_nBoardThreads = 2;
    Played(3, 5);
    EXPECT_EQ(GetThreadOrdinal(node), 31);
    EXPECT_TRUE(IsThreadInControlRange(node, 31));
    EXPECT_TRUE(IsThreadInControlRange(node, 34));
    EXPECT_FALSE(IsThreadInControlRange(node, 35));
    EXPECT_FALSE(IsThreadInControlRange(node, -1));
    solver.m_nPrevThreadCount = 4; // not below the threads per level: the fan-out stays 4
    EXPECT_EQ(GetThreadOrdinal(node), 40);
    problem.m_pBoard = own;
}

} // namespace

namespace {

TEST_F(ThreadOrdinals, FormulaPastThirtyTwoBitsGivesNoWrappedOrdinal) {
    // 64 threads per level, 40 moves deep: T x (F + 1)^(d - 1) passes 2^32 many times over.
    node.m_pSearchData->m_nThreadsPerLevel = 64;
    problem.m_nMultithreadingLevels = 60;
    Played(4, 5); // 64 x 65^2 + 5 x 64: exact, but past the 16-bit thread numbers
    EXPECT_EQ(GetThreadOrdinal(node), 270720);
    EXPECT_FALSE(CanNumberSplitThreads(270720, 1));
    EXPECT_FALSE(IsThreadInControlRange(node, int16_t(270720)));
    for (int moves : {5, 6, 10, 40, 200}) {
        Played(moves, 5);
        const int32_t first = GetThreadOrdinal(node);
        EXPECT_EQ(first, kThreadOrdinalPastLast) << moves;
        EXPECT_FALSE(CanNumberSplitThreads(first, 2)) << moves;
        // No 16-bit ordinal can name the threads of such a split.
        EXPECT_FALSE(IsThreadInControlRange(node, int16_t(first)));
        EXPECT_FALSE(IsThreadInControlRange(node, 0));
    }
    Played(3, 5); // 64 x 65 x 65 + (5 - 64 x 65) x 64 = 4480: still numbered
    EXPECT_EQ(GetThreadOrdinal(node), 4480);
    EXPECT_TRUE(CanNumberSplitThreads(4480, 64));
    EXPECT_TRUE(IsThreadInControlRange(node, 4480));
}

TEST(SplitThreadNumbers, FitTheSixteenBitThreadNumber) {
    EXPECT_TRUE(CanNumberSplitThreads(32766, 2));
    EXPECT_FALSE(CanNumberSplitThreads(32766, 3));
    EXPECT_FALSE(CanNumberSplitThreads(-1, 1));
    EXPECT_FALSE(CanNumberSplitThreads(kThreadOrdinalPastLast, 1));
}

} // namespace

}  // namespace problems_thread_ordinals_test
