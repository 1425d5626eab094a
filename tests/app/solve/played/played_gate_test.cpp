#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "app/solve/played/played_gate.h"

namespace app_solve_played_played_gate_test {

using namespace solve::played;

TEST(PlayedSearchGate, PlayedAndBestDefenceNeverSearchTogether) {
    std::atomic<int> inside{0}, overlaps{0}, entries{0};
    std::atomic<bool> go{false};
    auto run = [&](TPlayedSearchKind kind) {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < 2000; ++i) {
            TPlayedSearchTurn turn(kind);
            if (inside.fetch_add(1) != 0) overlaps.fetch_add(1);
            entries.fetch_add(1);
            std::this_thread::yield();
            inside.fetch_sub(1);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(run, t % 2 ? TPlayedSearchKind::BestDefence : TPlayedSearchKind::PlayedPosition);
    go = true;
    for (std::thread& t : threads) t.join();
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

}  // namespace app_solve_played_played_gate_test
