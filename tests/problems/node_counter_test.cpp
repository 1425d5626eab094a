// The problem's node counters: a search that takes its own nodes back (a
// quicker-mate trial, the best-defence rewind) leaves the nodes that other
// threads counted meanwhile in the count.
#include "problems/node_counter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "search/findmate/quicker_mate.h"
#include "search/findmate/quicker_mate_impl.h"
#include "support/search_fixture.h"

namespace problems_node_counter_test {

namespace {

// Hands one step to the other thread and waits for its answer.
struct THandshake {
    std::atomic<int> step{0};
    void Signal(int s) { step.store(s); }
    void WaitFor(int s) const {
        while (step.load() < s)
            std::this_thread::yield();
    }
};

TEST(NodeCounter, OwnDiscountKeepsTheOtherThreadsNodes) {
    TNodeCounter<0> count(40);
    THandshake h;
    std::thread other([&] {
        h.WaitFor(1);
        count.fetch_add(500);
        h.Signal(2);
    });
    const uint64_t since = count.OwnCount();
    count.fetch_add(1000);
    h.Signal(1);
    h.WaitFor(2);
    count.DiscountOwnSince(since);
    other.join();
    EXPECT_EQ(count.load(), 540u);
    EXPECT_EQ(count.OwnCount(), since);
}

// The best-defence rewind: of this thread's nodes only those between the two
// readings leave the count.
TEST(NodeCounter, RewindBetweenReadingsKeepsLaterAndForeignNodes) {
    TNodeCounter<1> count;
    THandshake h;
    std::thread other([&] {
        h.WaitFor(1);
        count.fetch_add(100);
        h.Signal(2);
    });
    const uint64_t levelStart = count.OwnCount();
    count.fetch_add(10); // the level's own node and the moves before the mating one
    const uint64_t moveStart = count.OwnCount();
    h.Signal(1);
    count.fetch_add(5); // the mating move's search
    h.WaitFor(2);
    count.DiscountOwnBetween(levelStart, moveStart);
    other.join();
    EXPECT_EQ(count.load(), 105u);
}

// An idle problem's counter gives its shards back and keeps its count; a
// later discount of nodes counted before still takes them back.
TEST(NodeCounter, ReleasedShardsKeepTheCount) {
    TNodeCounter<0> count(7);
    const uint64_t since = count.OwnCount();
    std::thread other([&] { count.fetch_add(20); });
    other.join();
    count.fetch_add(300);
    count.ReleaseShards();
    EXPECT_EQ(count.load(), 327u);
    count.ReleaseShards(); // nothing left to free
    EXPECT_EQ(count.load(), 327u);
    count.DiscountOwnSince(since);
    EXPECT_EQ(count.load(), 27u);
    count = 5;
    EXPECT_EQ(count.load(), 5u);
}

// More threads than shards count at once: no node is lost, a reset clears
// every shard, and each thread's discount takes back only its own nodes.
TEST(NodeCounter, ManyThreadsCountingAtOnceSumExactly) {
    TNodeCounter<0> count(3);
    EXPECT_EQ(count.load(), 3u); // an idle counter reads its base word alone
    constexpr int kThreads = int(TNodeCounter<0>::kShards) + 4;
    constexpr uint64_t kEach = 20000;
    std::atomic<int> started{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            started.fetch_add(1);
            while (started.load() < kThreads)
                std::this_thread::yield();
            const uint64_t since = count.OwnCount();
            for (uint64_t i = 0; i < kEach; ++i) count.fetch_add(1);
            // Every odd thread takes back what it counted after its reading.
            if (t % 2) count.DiscountOwnSince(since);
        });
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(count.load(), 3 + uint64_t(kThreads / 2) * kEach);
    EXPECT_EQ(count.exchange(0), 3 + uint64_t(kThreads / 2) * kEach);
    EXPECT_EQ(count.load(), 0u);
    count.fetch_add(5);
    count = 2;
    EXPECT_EQ(count.load(), 2u);
}

THandshake* g_pTrialHandshake = nullptr;

// A trial that counts nodes and lets another thread count while it runs.
int8_t CountingTrial(TChessboard* node, bool) {
    node->m_pProblem->m_nNodes.fetch_add(1000);
    if (g_pTrialHandshake && g_pTrialHandshake->step.load() == 0) {
        g_pTrialHandshake->Signal(1);
        g_pTrialHandshake->WaitFor(2);
    }
    return 0;
}

TEST(NodeCounter, QuickerMateTrialsLeaveOtherThreadsNodesCounted) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/8/8/8/8/7R/3K4 w - - 0 1", 5);
    root.m_nFlags112 &= uint16_t(~0x800);
    f.problem.m_nNodes = 7;
    THandshake h;
    g_pTrialHandshake = &h;
    std::thread other([&] {
        h.WaitFor(1);
        f.problem.m_nNodes.fetch_add(700);
        h.Signal(2);
    });
    EXPECT_FALSE((LookForQuickerMate<5, CountingTrial>(&root)));
    other.join();
    g_pTrialHandshake = nullptr;
    EXPECT_EQ(f.problem.m_nNodes.load(), 707u);
}

} // namespace

}  // namespace problems_node_counter_test
