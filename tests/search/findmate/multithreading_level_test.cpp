#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "chess/board/search_data.h"
#include "globalreg/engine_progress.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "problems/solving_control.h"
#include "search/findmate/multithreading_level.h"

namespace search_findmate_multithreading_level_test {

namespace {

// What the fake attacker level does in each thread; set by each test.
std::function<int8_t(TChessboard*)> g_Attacker;
std::mutex g_Mutex;
std::map<int16_t, std::vector<TMove>> g_Dealt; // handed-over moves per thread ordinal
std::vector<int16_t> g_Stopped;                // ordinals in the order they saw their stop
int g_nCalls = 0;

int8_t FakeAttacker(TChessboard* node, bool) {
    TSearchData& d = *node->m_pSearchData;
    {
        std::lock_guard lock(g_Mutex);
        ++g_nCalls;
        EXPECT_EQ(d.m_nHandOverFlag, 2);
        g_Dealt[d.m_shThreadNo].assign(d.m_pHandOverMoves, d.m_pHandOverMoves + d.m_nHandOverCount);
    }
    return g_Attacker(node);
}

int16_t ThreadNo(const TChessboard* node) { return node->m_pSearchData->m_shThreadNo; }

bool StopApplies(const TChessboard* node) {
    const TChessProblem* p = node->m_pProblem;
    int16_t target = p->m_shControlThreadNo.load();
    return p->m_nControl.load() == 3 && (target == -1 || target == ThreadNo(node));
}

// Polls until the condition holds; false after twenty seconds (a test then
// fails instead of hanging). The bound is wide because a search thread starts
// polling before the test sets its stop, and on a loaded machine under the
// sanitizers three seconds have passed before it was set.
bool Await(const std::function<bool()>& condition) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        platform::YieldThread();
    }
    return true;
}

// A search that runs until a stop reaches its thread.
int8_t RunUntilStopped(TChessboard* node) {
    if (!Await([&] { return StopApplies(node); })) return 99;
    std::lock_guard lock(g_Mutex);
    g_Stopped.push_back(ThreadNo(node));
    return -2;
}

std::vector<TMove> Moves(int n) {
    std::vector<TMove> moves;
    for (int i = 0; i < n; ++i) moves.push_back(MakeMove4(i % 64, (i + 1) % 64, 0, i));
    return moves;
}

struct MultithreadingLevel : ::testing::Test {
    TChessProblem problem;
    TChessboard* root = problem.m_pBoard;
    TSearchData* data = root->m_pSearchData;
    TChessboard* node = nullptr; // White to move, two plies below the root

    void SetUp() override {
        root->m_nRootPlies = root->m_nPlies = 21;
        data->m_nThreadsPerLevel = 2;
        TChessboard& a = data->m_pStack[21];
        a = *root;
        a.m_pPrev = root;
        a.m_nPlies = 20;
        node = &data->m_pStack[20];
        *node = a;
        node->m_pPrev = &a;
        node->m_nPlies = 19;
        g_Dealt.clear();
        g_Stopped.clear();
        g_nCalls = 0;
        SetThreadAttackerLevel(0, false, FakeAttacker);
    }
    void TearDown() override {
        SetThreadAttackerLevel(0, false, nullptr);
        g_pfnFailLevelThreadStart = nullptr;
        g_pfnLevelThreadsReleased = nullptr;
        g_Attacker = nullptr;
    }
    int8_t Split(std::vector<TMove> moves) {
        return FindMateMultithreadingLevel<0, false>(node, uint8_t(moves.size()), moves.data());
    }
};

// Runs a level on a thread of its own; gives up the process when it does not end.
struct AsyncLevel {
    AsyncLevel(TChessboard* n, std::vector<TMove> m) : node(n), moves(std::move(m)) {}
    TChessboard* node;
    std::vector<TMove> moves;
    int8_t result = 42;
    platform::Thread thread;

    static uint32_t Proc(void* arg) {
        auto* self = static_cast<AsyncLevel*>(arg);
        self->result = FindMateMultithreadingLevel<0, false>(self->node, uint8_t(self->moves.size()), self->moves.data());
        return 0;
    }
    void Start() { thread = platform::Thread::Start(Proc, this, 8 << 20); }
    int8_t Finish() {
        if (!thread.Wait(10000)) {
            ADD_FAILURE() << "the level did not end: deadlock";
            std::_Exit(1);
        }
        return result;
    }
};

TEST(DealMoves, RoundRobinSlices) {
    std::vector<TMove> moves = Moves(5);
    TMove dealt[6] = {};
    uint8_t counts[2];
    EXPECT_EQ(DealMovesRoundRobin(5, 2, moves.data(), dealt, counts), 3);
    EXPECT_EQ(counts[0], 3);
    EXPECT_EQ(counts[1], 2);
    int expected[] = {0, 2, 4, 1, 3};
    for (int s = 0; s < 5; ++s) EXPECT_EQ(dealt[s].score, expected[s]) << "slot " << s;
}

TEST_F(MultithreadingLevel, DealsFiveMovesOverTwoThreads) {
    g_Attacker = [](TChessboard*) -> int8_t { return 0; };
    EXPECT_EQ(Split(Moves(5)), 0);
    ASSERT_EQ(g_Dealt.size(), 2u); // ordinals 2 and 3: the first ordinal below the root is the threads per level
    std::vector<int> t0, t1;
    for (const TMove& m : g_Dealt[2]) t0.push_back(m.score);
    for (const TMove& m : g_Dealt[3]) t1.push_back(m.score);
    EXPECT_EQ(t0, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(t1, (std::vector<int>{1, 3}));
}

TEST_F(MultithreadingLevel, OneMoveStartsOneThread) {
    data->m_nThreadsPerLevel = 8;
    g_Attacker = [](TChessboard*) -> int8_t { return 0; };
    EXPECT_EQ(Split(Moves(1)), 0);
    EXPECT_EQ(g_nCalls, 1);
}

TEST_F(MultithreadingLevel, ManyMovesOverSixtyFourThreads) {
    data->m_nThreadsPerLevel = 100; // capped at 64
    g_Attacker = [](TChessboard*) -> int8_t { return 0; };
    EXPECT_EQ(Split(Moves(193)), 0);
    ASSERT_EQ(g_nCalls, 64);
    int total = 0;
    for (auto& [no, moves] : g_Dealt) {
        int t = no - 100; // first ordinal = threads per level
        ASSERT_GE(t, 0);
        ASSERT_LT(t, 64);
        ASSERT_EQ(moves.size(), t == 0 ? 4u : 3u);
        for (size_t k = 0; k < moves.size(); ++k) EXPECT_EQ(moves[k].score, uint8_t(t + 64 * k));
        total += int(moves.size());
    }
    EXPECT_EQ(total, 193);
}

// Each thread answers the result (and depth mark) listed for its place.
struct Answer {
    int8_t result;
    uint16_t mark;
};
std::vector<Answer> g_Answers;

TEST_F(MultithreadingLevel, ResultsCombine) {
    struct Case {
        std::vector<Answer> answers;
        int8_t expected;
        uint16_t mark;
    };
    const Case cases[] = {
        {{{0, 0}, {0, 0}}, 0, 0},
        {{{0, 0}, {-1, 0}, {0, 0}}, -1, 0},
        {{{-3, 5}, {-2, 0}, {-3, 9}, {-3, 7}}, -3, 9},
        {{{-4, 0}, {-3, 4}, {-1, 0}}, -4, 0},
    };
    g_Attacker = [](TChessboard* n) -> int8_t {
        const Answer& a = g_Answers[size_t(ThreadNo(n) - 8)];
        n->m_pSearchData->m_aDepthMark[n->m_nPlies + 1] = a.mark;
        return a.result;
    };
    for (const Case& c : cases) {
        g_Answers = c.answers;
        data->m_nThreadsPerLevel = 8;
        data->m_aDepthMark[19] = 0;
        EXPECT_EQ(Split(Moves(int(c.answers.size()))), c.expected);
        EXPECT_EQ(data->m_aDepthMark[19], c.mark);
    }
}

// Every thread has ended before the level first looks at them: the level
// reads them all at once, and a mate among them is its answer.
TEST_F(MultithreadingLevel, MateAmongThreadsThatEndedTogetherIsTheAnswer) {
    struct Case {
        std::vector<Answer> answers;
        int8_t expected;
        uint16_t mark;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 0}}, 1, 0},
        {{{1, 0}, {0, 0}, {0, 0}}, 1, 0},
        {{{-3, 5}, {1, 0}, {-2, 0}}, 1, 0}, // a mate writes no depth mark
        {{{-3, 5}, {-2, 0}}, -3, 5},
        {{{0, 0}, {0, 0}}, 0, 0},
    };
    static std::atomic<int> ended;
    static int threads;
    g_Attacker = [](TChessboard* n) -> int8_t {
        const Answer& a = g_Answers[size_t(ThreadNo(n) - 8)];
        n->m_pSearchData->m_aDepthMark[n->m_nPlies + 1] = a.mark;
        ++ended;
        return a.result;
    };
    g_pfnLevelThreadsReleased = [] {
        ASSERT_TRUE(Await([] { return ended.load() == threads; }));
        platform::SleepMs(50); // the threads return after their answers
    };
    for (const Case& c : cases) {
        g_Answers = c.answers;
        ended = 0;
        threads = int(c.answers.size());
        data->m_nThreadsPerLevel = 8;
        data->m_aDepthMark[19] = 0;
        EXPECT_EQ(Split(Moves(threads)), c.expected) << c.answers.size() << " threads";
        EXPECT_EQ(data->m_aDepthMark[19], c.mark);
    }
    g_pfnLevelThreadsReleased = nullptr;
}

TEST_F(MultithreadingLevel, MateStopsTheRunningSibling) {
    g_Attacker = [](TChessboard* n) -> int8_t { return ThreadNo(n) == 2 ? 1 : RunUntilStopped(n); };
    EXPECT_EQ(Split(Moves(4)), 1);
    EXPECT_EQ(g_Stopped, (std::vector<int16_t>{3}));
    EXPECT_EQ(problem.m_nControl.load(), 0); // back to running
}

TEST_F(MultithreadingLevel, ExceptionInAThreadCountsAsNoMate) {
    g_Attacker = [](TChessboard* n) -> int8_t {
        if (ThreadNo(n) == 2) throw std::runtime_error("search failed");
        return 0;
    };
    EXPECT_EQ(Split(Moves(2)), 0);
    g_Attacker = [](TChessboard* n) -> int8_t {
        if (ThreadNo(n) == 2) throw std::bad_alloc();
        return -1;
    };
    EXPECT_EQ(Split(Moves(2)), -1);
}

TEST_F(MultithreadingLevel, FailedThreadStartReleasesTheStartedOnes) {
    data->m_nThreadsPerLevel = 4;
    g_pfnFailLevelThreadStart = [](int t) { return t == 2; };
    g_Attacker = [](TChessboard*) -> int8_t { return 1; };
    EXPECT_EQ(Split(Moves(4)), LEVEL_START_FAILED);
    EXPECT_EQ(g_nCalls, 0); // the two started threads ended without searching
}

// Running out of memory while the third of four threads is started: the two
// started ones are cancelled and waited for before the records go, and the
// caller hears "not split" rather than an exception it would take as no mate.
TEST_F(MultithreadingLevel, OutOfMemoryStartingAThreadCancelsTheStartedOnes) {
    data->m_nThreadsPerLevel = 4;
    g_pfnFailLevelThreadStart = [](int t) -> bool {
        if (t == 2) throw std::bad_alloc();
        return false;
    };
    g_Attacker = [](TChessboard*) -> int8_t { return 1; };
    int8_t result = 42;
    EXPECT_NO_THROW(result = Split(Moves(4)));
    EXPECT_EQ(result, LEVEL_START_FAILED);
    EXPECT_EQ(g_nCalls, 0);
}

// The progress callback may be taken away while the level forgets its
// threads' lines (the window closing): each thread's call looks again.
TEST_F(MultithreadingLevel, ProgressCallbackRemovedMidwayIsNotCalledAgain) {
    static int calls;
    calls = 0;
    EngineProgressCallback previous = GetEngineProgressCallback();
    SetEngineProgressCallback([](TChessboard*, const void*) {
        ++calls;
        SetEngineProgressCallback(nullptr);
    });
    data->m_nThreadsPerLevel = 3;
    g_Attacker = [](TChessboard*) -> int8_t { return 0; };
    EXPECT_EQ(Split(Moves(3)), 0);
    SetEngineProgressCallback(previous);
    EXPECT_EQ(calls, 1);
}

TEST_F(MultithreadingLevel, OrdinalsPastTheThreadNumbersAreNotSplit) {
    // 64 threads per level ten moves below the root: the first ordinal is far past 32,767.
    data->m_nThreadsPerLevel = 64;
    node->m_nPlies = uint16_t(root->m_nRootPlies - 20);
    static std::atomic<int> starts;
    starts = 0;
    g_pfnFailLevelThreadStart = [](int) {
        ++starts;
        return false;
    };
    g_Attacker = [](TChessboard*) -> int8_t { return 1; };
    EXPECT_EQ(Split(Moves(4)), LEVEL_START_FAILED);
    EXPECT_EQ(starts.load(), 0); // no thread was set up
    EXPECT_EQ(g_nCalls, 0);
}

TEST_F(MultithreadingLevel, PendingStopOfThisThreadAnswersZero) {
    g_Attacker = [](TChessboard*) -> int8_t { return 1; };
    ASSERT_TRUE(problem.SetSolvingState(3, 0));
    EXPECT_EQ(Split(Moves(3)), 0);
    EXPECT_EQ(g_nCalls, 0);
}

TEST_F(MultithreadingLevel, StopOfThisThreadIsHandedDownAndBack) {
    static std::atomic<int> running;
    running = 0;
    g_Attacker = [](TChessboard* n) -> int8_t {
        ++running;
        return RunUntilStopped(n);
    };
    AsyncLevel level{node, Moves(2)};
    level.Start();
    ASSERT_TRUE(Await([] { return running.load() == 2; }));
    ASSERT_TRUE(problem.SetSolvingState(3, 0));
    EXPECT_EQ(level.Finish(), 0);
    EXPECT_EQ(g_Stopped, (std::vector<int16_t>{2, 3})); // each thread in turn
    EXPECT_EQ(problem.m_nControl.load(), 3);
    EXPECT_EQ(problem.m_shControlThreadNo.load(), 0); // handed back to this thread
}

// The stop handed down to thread 2 is withdrawn by another sender before the
// thread ends, and a new stop is aimed at this level's own thread: the level
// must pass the new stop down again instead of waiting for it to go away,
// which it never would, since its sender waits for this thread to end.
TEST_F(MultithreadingLevel, NewStopOfThisThreadAfterAWithdrawalIsHandedDownAgain) {
    static std::atomic<int> running;
    static std::atomic<int> reached;
    running = 0;
    reached = 0;
    g_Attacker = [](TChessboard* n) -> int8_t {
        ++running;
        if (ThreadNo(n) != 2) return RunUntilStopped(n);
        if (!Await([&] { return StopApplies(n); })) return 99;
        ++reached;
        if (!Await([&] { return n->m_pProblem->m_nControl.load() != 3; })) return 98;
        ++reached;
        return RunUntilStopped(n); // the second stop ends it
    };
    AsyncLevel level{node, Moves(2)};
    level.Start();
    ASSERT_TRUE(Await([] { return running.load() == 2; }));
    ASSERT_TRUE(problem.SetSolvingState(3, 0));
    ASSERT_TRUE(Await([] { return reached.load() == 1; }));
    StoreSolvingState(&problem, 0, 2); // withdrawn, the target left as it was
    ASSERT_TRUE(Await([] { return reached.load() == 2; }));
    ASSERT_TRUE(problem.SetSolvingState(3, 0));
    EXPECT_EQ(level.Finish(), 0);
    EXPECT_EQ(g_Stopped, (std::vector<int16_t>{2, 3}));
    EXPECT_EQ(problem.m_nControl.load(), 3);
    EXPECT_EQ(problem.m_shControlThreadNo.load(), 0);
}

// Another sender's stop aimed at a thread outside this level is pending when
// thread 2 proves its mate: the level sends its own stop to thread 3 only once
// that stop has been withdrawn, and withdraws its own after thread 3 ended.
TEST_F(MultithreadingLevel, MateWaitsForAnotherSendersStopToBeWithdrawn) {
    static std::atomic<int> running;
    running = 0;
    g_Attacker = [](TChessboard* n) -> int8_t {
        ++running;
        if (ThreadNo(n) != 2) return RunUntilStopped(n);
        const TChessProblem* p = n->m_pProblem;
        return Await([&] { return p->m_nControl.load() == 3 && p->m_shControlThreadNo.load() == 77; }) ? 1 : 98;
    };
    AsyncLevel level{node, Moves(2)};
    level.Start();
    ASSERT_TRUE(Await([] { return running.load() == 2; }));
    ASSERT_TRUE(problem.SetSolvingState(3, 77));
    platform::SleepMs(50);
    {
        std::lock_guard lock(g_Mutex);
        EXPECT_TRUE(g_Stopped.empty()); // the pending stop was neither overwritten nor joined
    }
    EXPECT_EQ(problem.m_shControlThreadNo.load(), 77);
    StoreSolvingState(&problem, 0, 77);
    EXPECT_EQ(level.Finish(), 1);
    EXPECT_EQ(g_Stopped, (std::vector<int16_t>{3}));
    EXPECT_EQ(problem.m_nControl.load(), 0);
}

// Level X stops its sibling Y while holding the sibling-stop lock; Y's own
// nested level has just seen a mate and needs the same lock to stop its own
// threads. The nested level must obey the stop aimed at Y instead of blocking.
TEST_F(MultithreadingLevel, NestedMateWhileSiblingIsStoppedDoesNotDeadlock) {
    static platform::Event nestedStarted;
    nestedStarted.Reset();
    g_Attacker = [](TChessboard* n) -> int8_t {
        int16_t no = ThreadNo(n);
        if (n->m_nPlies == 19) {
            if (no == 2) return nestedStarted.Wait(3000) ? 1 : 98; // X's thread: the mate
            // Y's thread: a nested level two plies deeper, in its own stack.
            TSearchData& d = *n->m_pSearchData;
            TChessboard& c1 = d.m_pStack[19];
            c1 = *n;
            c1.m_pPrev = n;
            c1.m_nPlies = 18;
            TChessboard& c2 = d.m_pStack[18];
            c2 = c1;
            c2.m_pPrev = &c1;
            c2.m_nPlies = 17;
            std::vector<TMove> moves = Moves(2);
            return FindMateMultithreadingLevel<0, false>(&c2, 2, moves.data());
        }
        // The nested level's threads (ordinals 8 and 9).
        if (no == 8) {
            nestedStarted.Set();
            // Mate found just as X's stop of Y is under way.
            return Await([&] { return n->m_pProblem->m_nControl.load() == 3; }) ? 1 : 97;
        }
        return RunUntilStopped(n);
    };
    AsyncLevel level{node, Moves(2)};
    level.Start();
    EXPECT_EQ(level.Finish(), 1);
    EXPECT_EQ(problem.m_nControl.load(), 0);
    EXPECT_EQ(g_Stopped, (std::vector<int16_t>{9}));
}

} // namespace

}  // namespace search_findmate_multithreading_level_test
