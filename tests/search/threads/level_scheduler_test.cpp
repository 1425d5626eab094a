#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

#include "chess/board/search_data.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "search/threads/level_scheduler.h"

namespace search_threads_level_scheduler_test {

namespace {

std::atomic<uint64_t> g_nFakeNow{0};
uint64_t FakeClock() { return g_nFakeNow.load(); }

// S = 6 scheduler levels, L = 2 multithreading levels, 41 plies at the root.
struct Scheduler : ::testing::Test {
    TChessProblem problem;
    TChessboard* root = problem.m_pBoard;
    TSearchData* data = root->m_pSearchData;

    void SetUp() override {
        problem.m_nSchedulerLevels = 6;
        problem.m_nMultithreadingLevels = 2;
        root->m_nRootPlies = root->m_nPlies = 41;
        PutPiece(*root, 4, WK);
        PutPiece(*root, 60, BK);
        root->m_chWhiteCheck = root->m_chBlackCheck = -1;
        TChessboard* prev = root;
        for (int p = 41; p > 1; --p) { // the line below the root, one record per ply
            TChessboard& r = data->m_pStack[p];
            r = *prev;
            r.m_pPrev = prev;
            r.m_nPlies = uint16_t(p - 1);
            prev = &r;
        }
    }
    void TearDown() override {
        SetSchedulerClock(nullptr);
        SetWorkerSearches(TWorkerSearches{});
    }
    // The White-to-move node `moves` White moves below the root.
    TChessboard* NodeAt(int moves) { return &data->m_pStack[41 - 2 * moves + 1]; }
    static void FakeRunning(TMultithreadingLevel& level, std::vector<int> slots) {
        for (int s : slots) level.m_abIdle[s] = 0;
    }
    static void EndFakes(TMultithreadingLevel& level) {
        for (int s = 0; s < kSchedulerSlots; ++s) level.m_abIdle[s] = 1;
    }
};

TEST_F(Scheduler, TimeBudgets) {
    // Four White moves below the root: d = 3, k = -3.
    TMultithreadingLevel level(NodeAt(4), nullptr, 0);
    EXPECT_EQ(level.m_bSchedulerOn, 1);
    EXPECT_EQ(GetFirstTimeBudget(&level), 17);
    EXPECT_EQ(GetSlotTimeBudget(&level, 0), 17);
    EXPECT_EQ(SlotWaitMs(GetSlotTimeBudget(&level, 0)), 17000u);
    FakeRunning(level, {0, 1});
    level.m_nRunning = 2;
    EXPECT_EQ(GetSlotTimeBudget(&level, 1), 2); // beyond the leading checks and candidates
    level.m_nCandidates = 2;
    EXPECT_EQ(GetSlotTimeBudget(&level, 1), 4); // factor 2 x further 2
    level.m_nRunning = 0;
    EndFakes(level);

    struct Case {
        int moves;          // White moves below the root
        int laterBeyond;    // wait of a later slot beyond the candidates, ms
        int laterBelow;     // the same below them
    };
    for (Case c : {Case{7, 100, 1000}, Case{6, 300, 2000}}) { // k = 0 and k = -1
        TMultithreadingLevel l(NodeAt(c.moves), nullptr, 0);
        FakeRunning(l, {0, 1});
        l.m_nRunning = 2;
        EXPECT_EQ(SlotWaitMs(GetSlotTimeBudget(&l, 1)), uint32_t(c.laterBeyond)) << c.moves;
        l.m_nCandidates = 3;
        EXPECT_EQ(SlotWaitMs(GetSlotTimeBudget(&l, 1)), uint32_t(c.laterBelow)) << c.moves;
        l.m_nRunning = 0;
        EndFakes(l);
    }
}

TEST_F(Scheduler, BudgetsBelowTheSchedulerLevels) {
    TMultithreadingLevel level(NodeAt(8), nullptr, 2, 2); // custom: d = 7 > S
    EXPECT_EQ(level.m_bSchedulerOn, 1);
    EXPECT_EQ(GetSlotTimeBudget(&level, 0), 6);
    FakeRunning(level, {0, 1, 3});
    level.m_nRunning = 3;
    EXPECT_EQ(SlotWaitMs(GetSlotTimeBudget(&level, 1)), 2000u);
    EXPECT_EQ(SlotWaitMs(GetSlotTimeBudget(&level, 3)), 100u);
    level.m_nRunning = 0;
    EndFakes(level);
}

TEST_F(Scheduler, SchedulerLevelsAboveNineUseTheTopBudgets) {
    problem.m_nSchedulerLevels = 12;
    TMultithreadingLevel level(NodeAt(2), nullptr, 0); // d = 1, k = -11
    EXPECT_EQ(GetSlotTimeBudget(&level, 0), 83);
    EXPECT_EQ(GetFirstTimeBudget(&level), 83);
    FakeRunning(level, {0, 1});
    level.m_nRunning = 2;
    EXPECT_EQ(GetSlotTimeBudget(&level, 1), 21);
    level.m_anEstimate[0] = level.m_anEstimate[1] = 829;
    EXPECT_EQ(PickNextRootMove(&level, true), 0); // below 10 x 83: keep the running workers
    level.m_anEstimate[0] = level.m_anEstimate[1] = 830;
    EXPECT_EQ(PickNextRootMove(&level, true), -1);
    level.m_nRunning = 0;
    EndFakes(level);
}

TEST_F(Scheduler, PickNextRootMove) {
    TMultithreadingLevel level(NodeAt(4), nullptr, 0);
    EXPECT_EQ(PickNextRootMove(&level, false), -1); // nothing runs
    EXPECT_EQ(FindFirstRunningSlot(&level), -1);
    FakeRunning(level, {0, 1, 3});
    level.m_nRunning = 3;
    level.m_anEstimate[0] = 30;
    level.m_anEstimate[1] = 20;
    level.m_anEstimate[3] = 5;
    // Slot 1 weighs 1 + 4 = 5: 20 x 5 is not below 30, so the scan ends at slot 0.
    EXPECT_EQ(PickNextRootMove(&level, false), 0);
    EXPECT_EQ(FindFirstRunningSlot(&level), 0);
    level.m_anEstimate[1] = 5; // 5 x 5 < 30: slot 1 replaces slot 0; 5 x 6 is not below 5
    EXPECT_EQ(PickNextRootMove(&level, false), 1);
    // Every running worker expensive: start the next move.
    for (int s : {0, 1, 3}) level.m_anEstimate[s] = 170;
    EXPECT_EQ(PickNextRootMove(&level, true), -1);
    // A finished slot that was waited for comes first.
    level.m_abFinished[3] = 1;
    level.m_setWaiting.insert(3);
    EXPECT_EQ(PickNextRootMove(&level, true), 3);
    EXPECT_TRUE(level.m_setWaiting.empty());
    level.m_nRunning = 0;
    EndFakes(level);
}

// How the attacker node takes a worker's result: as it stands, a repetition
// raising the node's depth mark to the slot's; once some slot has mated,
// every other result is that slot's mate.
TEST_F(Scheduler, AMateOfAnySlotReplacesEveryOtherResult) {
    TMultithreadingLevel level(NodeAt(4), nullptr, 0);
    level.m_anDepthMark[2] = 9;
    struct Case {
        int8_t result;
        uint16_t markBefore, markAfter;
    };
    for (const Case c : {Case{0, 4, 4}, Case{-1, 4, 4}, Case{-2, 4, 4}, Case{-3, 4, 9}, Case{-3, 12, 12}}) {
        int slot = 2;
        uint16_t mark = c.markBefore;
        EXPECT_EQ(TakeSlotResult(&level, slot, c.result, mark), c.result) << int(c.result);
        EXPECT_EQ(slot, 2);
        EXPECT_EQ(mark, c.markAfter) << int(c.result);
    }
    level.m_nMateSlot = 4; // slot 3 mated
    for (const int8_t result : {0, -1, -2, -3, 1}) {
        int slot = result == 1 ? 3 : 2;
        uint16_t mark = 4;
        EXPECT_EQ(TakeSlotResult(&level, slot, result, mark), 1) << int(result);
        EXPECT_EQ(slot, 3) << "the mating slot names the move";
        EXPECT_EQ(mark, 4);
    }
}

TEST_F(Scheduler, ActiveTimeOfAWait) {
    SetSchedulerClock(FakeClock);
    g_nFakeNow = 100000;
    TMultithreadingLevel level(NodeAt(4), nullptr, 0);
    // Equal newest suspension and resumption (as after construction).
    EXPECT_EQ(GetActiveWaitTime(&level, 100000, 5000, false), 5000u);
    EXPECT_EQ(GetActiveWaitTime(&level, 100000, 5000, true), 0u);

    g_nFakeNow = 101000;
    SuspendLevel(&level, true);
    g_nFakeNow = 102000;
    EXPECT_EQ(GetActiveWaitTime(&level, 100000, 5000, false), 1000u); // suspended at S0, not resumed
    EXPECT_EQ(GetActiveWaitTime(&level, 101500, 5000, false), 0u);    // suspended before the wait
    g_nFakeNow = 103000;
    SuspendLevel(&level, false);
    g_nFakeNow = 105000;
    // [R0, now] 2,000 ms and [start, S0] 1,000 ms.
    EXPECT_EQ(GetActiveWaitTime(&level, 100000, 5000, false), 3000u);
    // A wait begun after the newest resumption, the level running throughout.
    EXPECT_EQ(GetActiveWaitTime(&level, 104000, 5000, false), 5000u);
}

// Workers' defender level: answers by the move's score byte; -2 once abandoned.
std::atomic<int> g_nWorkerEnds{0};
int8_t FakeDefence(TChessboard* node) {
    int8_t answer = int8_t(node->m_LastMove.score);
    if (answer == 99) { // search until abandoned, sleeping while suspended
        while (node->m_pSearchData->m_nSuspendState.load() < 2) platform::SleepMs(1);
        answer = -2;
    }
    node->m_pSearchData->m_aDepthMark[node->m_nPlies] = 7;
    ++g_nWorkerEnds;
    return answer;
}

TEST_F(Scheduler, WorkersReportTheirResults) {
    TWorkerSearches searches;
    searches.m_pfnFindDefenceLevel[0] = FakeDefence;
    SetWorkerSearches(searches);
    TChessboard* node = NodeAt(4);
    TChessboard* child = NextStackRecord(*node);
    auto owned = std::make_unique<TMultithreadingLevel>(node, nullptr, 0);
    TMultithreadingLevel& level = *owned;
    child->m_LastMove = MakeMove4(4, 5, 0, 0);
    ASSERT_TRUE(StartRootMoveThread(&level, child, 0, 2).Valid());
    EXPECT_EQ(WaitForRootMoveThread(&level, 0), 0);
    EXPECT_EQ(level.m_anDepthMark[0].load(), 7);
    child->m_LastMove = MakeMove4(4, 3, 0, 1);
    ASSERT_TRUE(StartRootMoveThread(&level, child, 1, 2).Valid());
    EXPECT_EQ(WaitForRootMoveThread(&level, 1), 1);
    EXPECT_EQ(level.m_nMateSlot.load(), 2);
    EXPECT_EQ(level.m_nMoveCount.load(), 2);
    owned.reset();
    EXPECT_EQ(g_nSchedulerThreads.load(), 0u);
}

TEST_F(Scheduler, TimeOutSuspendsAndTheDestructorAbandons) {
    TWorkerSearches searches;
    searches.m_pfnFindDefenceLevel[0] = FakeDefence;
    SetWorkerSearches(searches);
    g_nWorkerEnds = 0;
    TChessboard* node = NodeAt(7); // last scheduler level: a later slot waits 100 ms
    TChessboard* child = NextStackRecord(*node);
    {
        TMultithreadingLevel level(node, nullptr, 0);
        child->m_LastMove = MakeMove4(4, 5, 0, 99);
        ASSERT_TRUE(StartRootMoveThread(&level, child, 0, 3).Valid());
        ASSERT_TRUE(StartRootMoveThread(&level, child, 1, 3).Valid());
        EXPECT_EQ(WaitForRootMoveThread(&level, 1), -2);
        EXPECT_EQ(level.m_abSuspended[1].load(), 1);
        EXPECT_EQ(level.m_apStartNode[1]->m_pSearchData->m_nSuspendState.load(), 1);
        EXPECT_EQ(level.m_anEstimate[1], 1u); // a 100 ms wait raises the estimate by 1
        EXPECT_EQ(level.m_setWaiting.count(1), 1u);
        EXPECT_EQ(level.m_abSuspended[0].load(), 1); // the other going worker was suspended too
    }
    EXPECT_EQ(g_nWorkerEnds.load(), 2); // both abandoned and ended before the destructor returned
    EXPECT_EQ(g_nSchedulerThreads.load(), 0u);
}

TEST_F(Scheduler, ExceptionInAWorkerCountsAsNoMate) {
    TWorkerSearches searches;
    searches.m_pfnFindDefenceLevel[0] = [](TChessboard*) -> int8_t { throw std::runtime_error("search failed"); };
    SetWorkerSearches(searches);
    TChessboard* node = NodeAt(4);
    TChessboard* child = NextStackRecord(*node);
    TMultithreadingLevel level(node, nullptr, 0);
    ASSERT_TRUE(StartRootMoveThread(&level, child, 0, 1).Valid());
    EXPECT_EQ(WaitForRootMoveThread(&level, 0), 0);
}

// A node of another search data for fake slots: a free-standing board below the root.
struct FakeWorker {
    TStandaloneBoard board;
    explicit FakeWorker(TChessboard* like) {
        board.AssignPosition(*like);
        board.m_pProblem = like->m_pProblem;
    }
    TSearchData& Data() { return *board.m_pSearchData; }
};

TEST_F(Scheduler, ResumingALevelKeepsASlotSuspendedOnItsOwn) {
    TChessboard* node = NodeAt(4);
    TMultithreadingLevel level(node, nullptr, 0);
    FakeWorker w0(node), w1(node);
    level.m_apStartNode[0] = &w0.board;
    level.m_apStartNode[1] = &w1.board;
    FakeRunning(level, {0, 1});
    level.m_nMoveCount = 2;
    level.m_abSuspended[0] = 1; // suspended on its own
    w0.Data().m_nSuspendState = 1;
    // Slot 0's own search built a deeper level.
    FakeWorker deep(NodeAt(6));
    TMultithreadingLevel nested(&deep.board, nullptr, 0);
    w0.Data().m_mapLevels[level.m_nPlies] = &level;
    w0.Data().m_mapLevels[nested.m_nPlies] = &nested;

    EXPECT_FALSE(SuspendLevel(&level, true));
    EXPECT_EQ(w1.Data().m_nSuspendState.load(), 1);
    EXPECT_EQ(nested.m_bSuspended.load(), 1);
    EXPECT_TRUE(SuspendLevel(&level, false));
    EXPECT_EQ(level.m_bSuspended.load(), 0);
    EXPECT_EQ(w0.Data().m_nSuspendState.load(), 1); // still suspended on its own
    EXPECT_EQ(level.m_abSuspended[0].load(), 1);
    EXPECT_EQ(nested.m_bSuspended.load(), 0);       // its nested level was resumed
    EXPECT_EQ(w1.Data().m_nSuspendState.load(), 0); // the next running slot goes on
    // A direct resumption waits while another slot goes.
    EXPECT_FALSE(SetSlotSuspended(&level, 0, false, false));
    EXPECT_EQ(level.m_abSuspended[0].load(), 1);
    EXPECT_FALSE(SetSlotSuspended(&level, 1, true, false)); // a suspension never answers true
    EXPECT_TRUE(SetSlotSuspended(&level, 0, false, false));
    EXPECT_EQ(w0.Data().m_nSuspendState.load(), 0);
    EndFakes(level);
    w0.Data().m_mapLevels.clear();
}

TEST_F(Scheduler, AbandonReachesTheLevelsBelowAWorker) {
    TChessboard* node = NodeAt(4);
    auto level = std::make_unique<TMultithreadingLevel>(node, nullptr, 0);
    FakeWorker w0(node), deepWorkerA(node), deepWorkerB(node);
    level->m_apStartNode[0] = &w0.board;
    FakeRunning(*level, {0});
    FakeWorker nodeA(NodeAt(5)), nodeB(NodeAt(6));
    TMultithreadingLevel nearer(&nodeA.board, nullptr, 0), farther(&nodeB.board, nullptr, 0);
    nearer.m_apStartNode[0] = &deepWorkerA.board;
    farther.m_apStartNode[0] = &deepWorkerB.board;
    FakeRunning(nearer, {0});
    FakeRunning(farther, {0});
    auto& map = w0.Data().m_mapLevels;
    map[level->m_nPlies] = level.get();
    map[nearer.m_nPlies] = &nearer;
    map[farther.m_nPlies] = &farther;

    AbandonWorkers(level.get());
    EXPECT_EQ(level->m_bStop.load(), 1);
    EXPECT_EQ(w0.Data().m_nSuspendState.load(), 2);
    EXPECT_EQ(w0.Data().m_nAbandonCount.load(), 2);
    EXPECT_EQ(nearer.m_bStop.load(), 1);
    EXPECT_EQ(farther.m_bStop.load(), 1);
    EXPECT_EQ(deepWorkerA.Data().m_nSuspendState.load(), 2);
    EXPECT_EQ(deepWorkerB.Data().m_nSuspendState.load(), 2);
    EXPECT_EQ(map.count(level->m_nPlies), 0u); // the inherited entry is gone
    EXPECT_EQ(map.size(), 2u);
    EXPECT_FALSE(SetSlotSuspended(level.get(), 0, true, false)); // no changes after the stop
    EndFakes(*level);
    EndFakes(nearer);
    EndFakes(farther);
    map.clear();
}

// An abandon reaches a worker without the scheduler's locks, so a suspension
// or resumption that passed its stop test before the level stopped can come
// after it: it must not lower the abandon, or the worker would search on (0)
// or sleep while its level waits for it to end (1).
TEST_F(Scheduler, AnAbandonedWorkerStaysAbandoned) {
    TChessboard* node = NodeAt(4);
    TMultithreadingLevel level(node, nullptr, 0);
    FakeWorker w0(node), w1(node), idle(node);
    level.m_apStartNode[0] = &w0.board;
    level.m_apStartNode[1] = &w1.board;
    level.m_apStartNode[2] = &idle.board; // a slot whose thread never started
    FakeRunning(level, {0, 1});
    level.m_nMoveCount = 2;
    for (FakeWorker* w : {&w0, &w1, &idle}) w->Data().m_nSuspendState = 2;
    SetSlotSuspended(&level, 0, true, false);
    SetSlotSuspended(&level, 0, false, false);
    SuspendLevel(&level, true);
    SuspendLevel(&level, false);
    SuspendRunningSlots(&level);
    for (FakeWorker* w : {&w0, &w1, &idle}) EXPECT_EQ(w->Data().m_nSuspendState.load(), 2);
    // A worker that is not abandoned is still held and released.
    w1.Data().m_nSuspendState = 0;
    level.m_abSuspended[1] = 0;
    SetSlotSuspended(&level, 1, true, false);
    EXPECT_EQ(w1.Data().m_nSuspendState.load(), 1);
    EndFakes(level);
}

TEST_F(Scheduler, ChildLevelsAndMainLine) {
    TMultithreadingLevel parent(NodeAt(3), nullptr, 0);
    {
        TMultithreadingLevel child(NodeAt(4), &parent, 0);
        EXPECT_EQ(parent.m_setChildren.count(&child), 1u);
        parent.m_nMoveCount = 3;
        FakeRunning(parent, {0, 1});
        EXPECT_TRUE(IsOnMainLine(&child));
        parent.m_abSuspended[0] = 1; // a slot suspended on its own before the going one
        EXPECT_FALSE(IsOnMainLine(&child));
        EndFakes(parent);
        parent.m_abSuspended[0] = 0;
        // Suspending the parent's slot suspends its child levels.
        FakeWorker w(NodeAt(3));
        parent.m_apStartNode[0] = &w.board;
        FakeRunning(parent, {0});
        SetSlotSuspended(&parent, 0, true, false);
        EXPECT_EQ(child.m_bSuspended.load(), 1);
        EndFakes(parent);
    }
    EXPECT_TRUE(parent.m_setChildren.empty());
}

TEST(SchedulerPriority, LoweredOneStepAtATime) {
    using namespace platform;
    EXPECT_EQ(LowerPriorityOneStep(kPriorityTimeCritical), kPriorityHighest);
    EXPECT_EQ(LowerPriorityOneStep(kPriorityNormal), kPriorityBelowNormal);
    EXPECT_EQ(LowerPriorityOneStep(LowerPriorityOneStep(kPriorityBelowNormal)), kPriorityIdle);
    EXPECT_EQ(LowerPriorityOneStep(kPriorityIdle), kPriorityIdle);
    EXPECT_EQ(LowerPriorityOneStep(7), 7);
}

} // namespace

}  // namespace search_threads_level_scheduler_test
