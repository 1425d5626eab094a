#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "problems/solving_control.h"
#include "support/problem_test_helpers.h"

namespace problems_solving_control_test {

namespace {

struct Control {
    uint8_t value;
    int16_t thread;
};

Control Read(const TChessProblem& p) {
    return {p.m_nControl.load(), p.m_shControlThreadNo.load()};
}

class SolvingControl : public ::testing::Test {
  protected:
    ThreadSettingsScope m_Scope{1, 0};
    TChessProblem m_Problem;
    void Set(uint8_t value, int16_t thread) {
        m_Problem.m_nControl = value;
        m_Problem.m_shControlThreadNo = thread;
    }
};

TEST_F(SolvingControl, TableOfRequests) {
    struct Case {
        uint8_t value;
        int16_t thread;
        bool raise; // RaiseSolvingState, else SetSolvingState
        uint8_t requestValue;
        int16_t requestThread;
        bool accepted;
        Control after;
    } cases[] = {
        // A stop for everybody is never overwritten.
        {3, -1, false, 0, -1, false, {3, -1}},
        {3, -1, true, 3, 5, false, {3, -1}},
        {3, 2, false, 1, 4, false, {3, 2}},
        // A pause for one thread widens to all, but never falls back.
        {1, 4, true, 1, -1, true, {1, -1}},
        {1, 4, true, 0, -1, false, {1, 4}},
        {1, 4, true, 1, 4, true, {1, 4}},
        {1, 4, true, 1, 5, false, {1, 4}},
        {1, 4, true, 3, 5, true, {3, 5}},
        // Setting is free below a stop.
        {1, -1, false, 0, 7, true, {0, 7}},
        {2, 3, false, 3, -1, true, {3, -1}},
    };
    for (const Case& c : cases) {
        Set(c.value, c.thread);
        bool accepted = c.raise ? m_Problem.RaiseSolvingState(c.requestValue, c.requestThread)
                                : m_Problem.SetSolvingState(c.requestValue, c.requestThread);
        Control after = Read(m_Problem);
        EXPECT_EQ(accepted, c.accepted)
            << int(c.value) << "/" << c.thread << " -> " << int(c.requestValue) << "/" << c.requestThread;
        EXPECT_EQ(after.value, c.after.value);
        EXPECT_EQ(after.thread, c.after.thread);
        EXPECT_EQ(m_Problem.m_chControlLock.load(), 0);
    }
}

TEST_F(SolvingControl, ClearSkipRequestTouchesOnlyASkip) {
    for (uint8_t value : {0, 1, 2, 3}) {
        Set(value, 6);
        m_Problem.ClearSkipRequest();
        EXPECT_EQ(m_Problem.m_nControl.load(), value == 2 ? 0 : value);
        EXPECT_EQ(m_Problem.m_shControlThreadNo.load(), 6);
    }
}

TEST_F(SolvingControl, RelaxedSettingCountsOnce) {
    m_Problem.m_nProgressMoves = 5;
    m_Problem.RecordRelaxedHeuristicSetting(0x44, 7);
    m_Problem.RecordRelaxedHeuristicSetting(0x44, 7);
    EXPECT_EQ(m_Problem.m_nProgressMoves.load(), 6u);
    m_Problem.RecordRelaxedHeuristicSetting(0x44, 8);
    m_Problem.RecordRelaxedHeuristicSetting(0x40, 7);
    EXPECT_EQ(m_Problem.m_nProgressMoves.load(), 8u);
}

TEST_F(SolvingControl, ProgressPercentOfFactorTimesMoves) {
    m_Problem.m_nProgressFactor = 2;
    m_Problem.m_nProgressMoves = 10;
    m_Problem.UpdateProgressPercent();
    m_Problem.UpdateProgressPercent();
    EXPECT_FLOAT_EQ(m_Problem.m_fProgressPercent.load(), 10.0f);
    // The best-defence analysis and a played position with counting off count nothing.
    m_Problem.m_bUseAnalysedPositions = 1;
    m_Problem.UpdateProgressPercent();
    EXPECT_EQ(m_Problem.m_nAnalysedMoves.load(), 2u);
    m_Problem.m_bUseAnalysedPositions = 0;
    m_Problem.m_bFromPlayedPosition = 1;
    m_Problem.m_bNoProgressWhilePlayed = 1;
    m_Problem.UpdateProgressPercent();
    EXPECT_EQ(m_Problem.m_nAnalysedMoves.load(), 2u);
}

TEST_F(SolvingControl, ProgressWithoutTotalStaysFinite) {
    m_Problem.m_nProgressFactor = 0;
    m_Problem.m_nProgressMoves = 1;
    m_Problem.UpdateProgressPercent();
    EXPECT_EQ(m_Problem.m_fProgressPercent.load(), 0.0f);
}

TEST_F(SolvingControl, WaitForLookupsReturnsAtOnceWithoutWaiting) {
    EXPECT_TRUE(m_Problem.WaitForLookups(1500, 0));
    m_Problem.m_shPendingLookups = 2;
    EXPECT_FALSE(m_Problem.WaitForLookups(0, 5)); // at or below the bound: no wait, but not all answered
    EXPECT_FALSE(m_Problem.WaitForLookups(0, 0)); // a zero time limit never sleeps
}

TEST_F(SolvingControl, SpinLockKeepsConcurrentRaisesConsistent) {
    // Threads race to raise; the last word must be one of the requests and the lock free.
    std::vector<std::thread> threads;
    for (int16_t t = 0; t < 8; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 200; ++i)
                m_Problem.RaiseSolvingState(uint8_t(1 + (i + t) % 3), t);
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(m_Problem.m_chControlLock.load(), 0);
    EXPECT_EQ(m_Problem.m_nControl.load(), 3);
    EXPECT_FALSE(m_Problem.SetSolvingState(0, -1));
}

} // namespace

}  // namespace problems_solving_control_test
