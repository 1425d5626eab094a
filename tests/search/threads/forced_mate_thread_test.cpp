#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "chess/board/search_data.h"
#include "problems/problem.h"
#include "search/findmate/multithreading_level.h"
#include "search/threads/forced_mate_thread.h"

namespace search_threads_forced_mate_thread_test {

namespace {

std::atomic<TChessboard*> g_pSearched{nullptr};
std::atomic<int> g_nHandedOver{0};

int8_t FakeMode3Instance(TFindForcedMateThreadParams& rec) {
    g_pSearched = rec.m_pThreadBoard;
    g_nHandedOver = rec.m_pThreadBoard->m_pSearchData->m_nHandOverCount;
    rec.m_pThreadBoard->m_pSearchData->m_aDepthMark[rec.m_pThreadBoard->m_nPlies + 1] = 6;
    return rec.m_shLookForQuickerMateDepth == 9 && rec.m_bUseTempRegister ? -3 : 0;
}

struct ForcedMateThread : ::testing::Test {
    TChessProblem problem;
    TChessboard* root = problem.m_pBoard;
    TSearchData* data = root->m_pSearchData;
    TChessboard* start = nullptr;
    TMove moves[2] = {MakeMove4(1, 2), MakeMove4(3, 4)};
    TFindForcedMateThreadParams rec;

    void SetUp() override {
        root->m_nRootPlies = root->m_nPlies = 11;
        start = &data->m_pStack[11];
        *start = *root;
        start->m_pPrev = root;
        start->m_nPlies = 10;
        rec.m_pThreadBoard = start;
        rec.m_nDealtMoves = 2;
        rec.m_pDealtMoves = moves;
        rec.m_nFFMMode = 3;
        rec.m_chVerifyHeuristics = 255;
        rec.m_bUseTempRegister = 1;
        rec.m_shLookForQuickerMateDepth = 9;
        g_pSearched = nullptr;
        SetFindForcedMateDispatcher(3, 0, false, FakeMode3Instance);
    }
    void TearDown() override { SetFindForcedMateDispatcher(3, 0, false, nullptr); }
    // Runs the thread procedure on this thread, as if the level had released it.
    void RunReleased() {
        rec.m_chState = LEVEL_THREAD_RUNNING;
        EXPECT_EQ(FindMateMultithreadingLevelThreadProcFFM(&rec), 1u);
    }
};

TEST_F(ForcedMateThread, RunsTheNamedInstanceAndPublishes) {
    data->m_pRootBoard = nullptr;
    RunReleased();
    EXPECT_EQ(g_pSearched.load(), start);
    EXPECT_EQ(g_nHandedOver.load(), 2);
    EXPECT_EQ(data->m_nHandOverFlag, 2);
    EXPECT_EQ(data->m_pHandOverMoves, moves);
    EXPECT_EQ(data->m_pRootBoard, root);
    EXPECT_EQ(rec.m_chResult.load(), -3);
    EXPECT_EQ(rec.m_shResultValue.load(), 6);
    EXPECT_EQ(rec.m_chState.load(), LEVEL_THREAD_DONE);
}

TEST_F(ForcedMateThread, ValuesWithoutAnInstanceGiveZero) {
    SetFindForcedMateDispatcher(3, 0, false, nullptr); // an empty slot has no instance
    rec.m_shLookForQuickerMateDepth = 10;
    RunReleased();
    EXPECT_EQ(rec.m_chResult.load(), 0);
    EXPECT_EQ(data->m_nHandOverFlag, 2); // handed over before the dispatch

    for (auto [mode, verify] : {std::pair<uint8_t, uint8_t>{10, 255}, {3, 7}}) {
        TFindForcedMateThreadParams r;
        r.m_pThreadBoard = start;
        r.m_nFFMMode = mode;
        r.m_chVerifyHeuristics = verify;
        r.m_shLookForQuickerMateDepth = 9;
        r.m_chState = LEVEL_THREAD_RUNNING;
        FindMateMultithreadingLevelThreadProcFFM(&r);
        EXPECT_EQ(r.m_chResult.load(), 0);
        EXPECT_EQ(r.m_chState.load(), LEVEL_THREAD_DONE);
    }
    EXPECT_EQ(g_pSearched.load(), nullptr);
}

TEST_F(ForcedMateThread, QuitRecordEndsUntouched) {
    rec.m_chState = LEVEL_THREAD_QUIT;
    EXPECT_EQ(FindMateMultithreadingLevelThreadProcFFM(&rec), 1u);
    EXPECT_EQ(rec.m_chResult.load(), -2);
    EXPECT_EQ(rec.m_chState.load(), LEVEL_THREAD_QUIT);
    EXPECT_EQ(g_pSearched.load(), nullptr);
}

TEST_F(ForcedMateThread, LevelSplitsWithForcedMateRecords) {
    TChessboard& node = data->m_pStack[10];
    node = *start;
    node.m_pPrev = start;
    node.m_nPlies = 9;
    data->m_nThreadsPerLevel = 2;
    TFindForcedMateThreadParams instance;
    instance.m_nFFMMode = 3;
    instance.m_chVerifyHeuristics = 255;
    instance.m_bUseTempRegister = 1;
    instance.m_shLookForQuickerMateDepth = 9;
    std::vector<TMove> list = {MakeMove4(1, 2), MakeMove4(3, 4), MakeMove4(5, 6)};
    EXPECT_EQ(RunMultithreadingLevel(&node, 3, list.data(), instance, FindMateMultithreadingLevelThreadProcFFM), -3);
    EXPECT_EQ(data->m_aDepthMark[9], 6);
}

} // namespace

}  // namespace search_threads_forced_mate_thread_test
