#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/system.h"
#include "problems/problem.h"
#include "problems/solving_control.h"
#include "solver/threads/watchdog.h"
#include "support/problem_test_helpers.h"

namespace solver_threads_watchdog_test {

namespace {

// Puts the process-wide limit back after a test.
struct WatchdogTest : ::testing::Test {
    ThreadSettingsScope threads{1, 1};
    TChessProblem problem;
    TChessboard* root = problem.m_pBoard;
    uint32_t savedLimit = g_nSolveTimeLimit.load();
    void TearDown() override {
        g_nSolveTimeLimit.store(savedLimit);
        g_qwHeuristicsDialogMs.store(0);
    }
    bool StoppedForAll() const {
        return problem.m_nControl.load() == 3 && problem.m_shControlThreadNo.load() == -1;
    }
    // Polls like a search level until the control stops it or `ms` pass; the milliseconds waited.
    uint64_t RunLongSolve(uint64_t ms) {
        const uint64_t t0 = platform::TickCount64();
        while (!StoppedForAll() && platform::TickCount64() - t0 < ms) platform::SleepMs(20);
        return platform::TickCount64() - t0;
    }
};

TEST_F(WatchdogTest, OneSecondLimitStopsEveryThread) {
    g_nSolveTimeLimit.store(1);
    uint8_t timedOut = 7;
    TSolveWatchdog watchdog;
    watchdog.Start(&problem, true, &timedOut);
    const uint64_t waited = RunLongSolve(20000);
    watchdog.End();
    EXPECT_TRUE(StoppedForAll());
    EXPECT_EQ(timedOut, 1);
    EXPECT_GE(waited, 1000u);
    // The watchdog wakes once a second: it stops the solve at its second or third wake-up.
    EXPECT_LE(waited, 3000u) << "a loaded machine may be slower; the stop itself is what counts";
}

TEST_F(WatchdogTest, NoLimitNeverStops) {
    g_nSolveTimeLimit.store(kNoSolveTimeLimit);
    uint8_t timedOut = 7;
    TSolveWatchdog watchdog;
    watchdog.Start(&problem, true, &timedOut);
    RunLongSolve(2200);
    watchdog.End();
    EXPECT_FALSE(watchdog.Running());
    EXPECT_EQ(problem.m_nControl.load(), 0);
    EXPECT_EQ(timedOut, 0);
}

TEST_F(WatchdogTest, PauseOfAllThreadsHoldsTheStopUntilItEnds) {
    g_nSolveTimeLimit.store(1);
    StoreSolvingState(&problem, 1, -1);
    uint8_t timedOut = 0;
    TSolveWatchdog watchdog;
    watchdog.Start(&problem, true, &timedOut);
    platform::SleepMs(2600);
    EXPECT_EQ(problem.m_nControl.load(), 1) << "no stop while paused";
    EXPECT_EQ(timedOut, 0);
    StoreSolvingState(&problem, 0, -1);
    RunLongSolve(20000);
    watchdog.End();
    EXPECT_TRUE(StoppedForAll());
    EXPECT_EQ(timedOut, 1);
}

TEST_F(WatchdogTest, OpenHeuristicsDialogHoldsTheStop) {
    g_nSolveTimeLimit.store(1);
    problem.m_bHeuristicsDialogOpen.store(1);
    uint8_t timedOut = 0;
    TSolveWatchdog watchdog;
    watchdog.Start(&problem, true, &timedOut);
    platform::SleepMs(2200);
    EXPECT_EQ(problem.m_nControl.load(), 0);
    problem.m_bHeuristicsDialogOpen.store(0);
    RunLongSolve(20000);
    watchdog.End();
    EXPECT_TRUE(StoppedForAll());
}

TEST_F(WatchdogTest, EndedBeforeTheLimitStopsNothing) {
    g_nSolveTimeLimit.store(60);
    uint8_t timedOut = 7;
    {
        TSolveWatchdog watchdog;
        watchdog.Start(&problem, true, &timedOut);
        platform::SleepMs(50);
    } // the destructor ends and joins it
    EXPECT_EQ(timedOut, 0);
    EXPECT_EQ(problem.m_nControl.load(), 0);
}

// The watchdog works from the problem it is handed: it never reads the root
// record, which the pre-analysis may be rewriting on another thread.
TEST_F(WatchdogTest, StopsItsProblemWithoutReadingTheRoot) {
    g_nSolveTimeLimit.store(1);
    TChessProblem* const owner = root->m_pProblem;
    root->m_pProblem = nullptr;
    uint8_t timedOut = 7;
    TSolveWatchdog watchdog;
    watchdog.Start(&problem, true, &timedOut);
    RunLongSolve(20000);
    watchdog.End();
    root->m_pProblem = owner;
    EXPECT_TRUE(StoppedForAll());
    EXPECT_EQ(timedOut, 1);
}

// A watchdog started again within one solve (after a thread request) keeps
// the solve's clock: a limit already passed stops the solve at once. A driver
// run that begins afterwards clears the control value; the stop comes back.
TEST_F(WatchdogTest, RestartKeepsTheClockAndHoldsTheStop) {
    g_nSolveTimeLimit.store(1);
    uint8_t timedOut = 7;
    TSolveWatchdog watchdog;
    watchdog.Start(&problem, true, &timedOut, platform::TickCount64() - 1500);
    EXPECT_LT(RunLongSolve(20000), 900u) << "the limit had passed before the start";
    EXPECT_EQ(timedOut, 1);
    StoreSolvingState(&problem, 0, -1);
    EXPECT_LT(RunLongSolve(20000), 900u) << "a cleared stop is set again";
    watchdog.End();
    EXPECT_FALSE(watchdog.Running());
    // Ended, it holds nothing.
    StoreSolvingState(&problem, 0, -1);
    platform::SleepMs(200);
    EXPECT_EQ(problem.m_nControl.load(), 0);
}

// The end flag is set under the lock the watchdog tests it and waits with:
// an end that comes while the watchdog is between its test and its wait is
// seen at once, not a second later.
TEST_F(WatchdogTest, EndIsNeverLostBeforeTheWait) {
    g_nSolveTimeLimit.store(kNoSolveTimeLimit);
    std::mutex lock;
    std::condition_variable signal;
    std::atomic<uint8_t> end{0};
    std::unique_lock hold(lock); // the watchdog stops at the lock, before its test
    std::thread thread(SolveWatchdogThread, &problem, &end, true, nullptr, &signal, &lock,
                       platform::TickCount64());
    platform::SleepMs(50);
    end.store(1);
    signal.notify_all(); // nobody waits yet
    hold.unlock();
    const uint64_t t0 = platform::TickCount64();
    thread.join();
    EXPECT_LT(platform::TickCount64() - t0, 500u);

    // Ended right after it starts, again and again: every end is quick.
    const uint64_t t1 = platform::TickCount64();
    for (int i = 0; i < 200; ++i) {
        TSolveWatchdog watchdog;
        watchdog.Start(&problem, true, nullptr);
        watchdog.End();
    }
    EXPECT_LT(platform::TickCount64() - t1, 5000u) << "an end was missed and waited for a second";
}

// A driver that throws must not leave a joinable thread behind (which would end the program).
TEST_F(WatchdogTest, ExceptionFromTheDriverJoinsTheWatchdog) {
    g_nSolveTimeLimit.store(kNoSolveTimeLimit);
    auto run = [&] {
        TSolveWatchdog watchdog;
        watchdog.Start(&problem, true, nullptr);
        throw std::runtime_error("driver failed");
    };
    EXPECT_THROW(run(), std::runtime_error);
}

} // namespace

}  // namespace solver_threads_watchdog_test
