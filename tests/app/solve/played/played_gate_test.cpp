#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "app/solve/played/played_gate.h"

namespace app_solve_played_played_gate_test {

using namespace solve::played;

TEST(PlayedSearchGate, PlayedAndBestDefenceNeverSearchTogether) {
    std::atomic<int> inside[2] = {0, 0};
    std::atomic<int> overlaps{0}, entries{0};
    std::atomic<bool> go{false};
    auto run = [&](TPlayedSearchKind kind) {
        const int own = int(kind), other = 1 - own;
        while (!go.load())
            std::this_thread::yield();
        for (int i = 0; i < 2000; ++i) {
            TPlayedSearchTurn turn(kind);
            inside[own].fetch_add(1);
            if (inside[other].load() != 0) overlaps.fetch_add(1);
            entries.fetch_add(1);
            std::this_thread::yield();
            inside[own].fetch_sub(1);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(run, t % 2 ? TPlayedSearchKind::BestDefence : TPlayedSearchKind::PlayedPosition);
    go = true;
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(entries.load(), 8000);
    EXPECT_EQ(RunningPlayedSearches(TPlayedSearchKind::PlayedPosition), 0);
    EXPECT_EQ(RunningPlayedSearches(TPlayedSearchKind::BestDefence), 0);
}

TEST(PlayedSearchGate, CountsTheRunnerWhileHeld) {
    {
        TPlayedSearchTurn turn(TPlayedSearchKind::BestDefence);
        EXPECT_EQ(RunningPlayedSearches(TPlayedSearchKind::BestDefence), 1);
        EXPECT_EQ(RunningPlayedSearches(TPlayedSearchKind::PlayedPosition), 0);
    }
    EXPECT_EQ(RunningPlayedSearches(TPlayedSearchKind::BestDefence), 0);
}

// Two problems' played positions may be solved at once; a best-defence
// analysis waits until both are done.
TEST(PlayedSearchGate, SearchesOfOneKindShareTheGate) {
    auto first = std::make_unique<TPlayedSearchTurn>(TPlayedSearchKind::PlayedPosition);
    // Would block if the kind excluded itself.
    auto second = std::make_unique<TPlayedSearchTurn>(TPlayedSearchKind::PlayedPosition);
    EXPECT_EQ(RunningPlayedSearches(TPlayedSearchKind::PlayedPosition), 2);
    std::atomic<bool> entered{false};
    std::thread defence([&] {
        TPlayedSearchTurn turn(TPlayedSearchKind::BestDefence);
        entered = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(entered.load());
    first.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(entered.load()); // the second still holds it
    second.reset();
    defence.join();
    EXPECT_TRUE(entered.load());
}

} // namespace app_solve_played_played_gate_test
