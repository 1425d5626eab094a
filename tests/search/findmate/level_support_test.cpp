// The control handling in front of a level's moves, through a scripted
// sequence of the problem's control value: how long a paused level sleeps,
// that the scheduler's abandon ends a pause, and that a hand-over is acted on
// as the reading that confirmed it found it, and where a skip puts the
// interrupted move.
#include <gtest/gtest.h>

#include <vector>

#include "forcedmate/level/level_steps.h"
#include "search/findmate/level_support.h"
#include "support/search_fixture.h"

namespace search_findmate_level_support_test {

namespace {

using findmate::TControlOutcome;

constexpr const char* kQuietMateInTwo = "k7/8/2K5/8/8/8/8/7R w - - 0 1";

// Each wait of a level: its length, then the script's change for that wait.
struct TScript {
    std::vector<uint32_t> waits;
    int abandonAtWait = 0; // the scheduler abandons the move at this wait
    int resumeAtWait = 0;  // the pause (or suspension) ends at this wait
};
TScript* g_pScript = nullptr;

void ScriptedWait(TChessboard& node, uint32_t ms) {
    TScript& s = *g_pScript;
    s.waits.push_back(ms);
    const int n = int(s.waits.size());
    if (n == s.abandonAtWait) node.m_pSearchData->m_nSuspendState = 2;
    if (n == s.resumeAtWait) {
        node.m_pProblem->m_nControl = 0;
        node.m_pSearchData->m_nSuspendState = 0;
    }
}

struct TScriptInstalled {
    explicit TScriptInstalled(TScript& s) {
        g_pScript = &s;
        findmate::g_pfnControlWait = ScriptedWait;
    }
    ~TScriptInstalled() {
        findmate::g_pfnControlWait = nullptr;
        g_pScript = nullptr;
    }
};

TEST(LevelControl, APausedLevelSleepsItsOwnStepAndAnAbandonEndsThePause) {
    // The forced-mate levels poll every 10 ms, the FindMate levels every 100 ms.
    struct Case {
        const char* what;
        bool forcedMate;
        uint8_t control;
        uint8_t suspend;
        int abandonAt, resumeAt;
        TControlOutcome expected;
        std::vector<uint32_t> waits;
    } cases[] = {
        {"forced-mate pause, then abandon", true, 1, 0, 1, 4, TControlOutcome::ReturnNoMate, {10}},
        {"forced-mate suspension, then resumption", true, 0, 1, 0, 2, TControlOutcome::Go, {10, 10}},
        {"FindMate pause, then abandon", false, 1, 0, 1, 4, TControlOutcome::ReturnNoMate, {100}},
        {"FindMate pause, then resumption", false, 1, 0, 0, 2, TControlOutcome::Go, {100, 100}},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(kQuietMateInTwo, 3);
        f.problem.m_shControlThreadNo = -1;
        f.problem.m_nControl = c.control;
        f.data->m_nSuspendState = c.suspend;
        TScript script;
        script.abandonAtWait = c.abandonAt;
        script.resumeAtWait = c.resumeAt;
        TScriptInstalled installed(script);
        TMove moves[2] = {MoveFromUci("h1h8"), MoveFromUci("c6b6")};
        int i = 1;
        const TControlOutcome got = c.forcedMate ? ffm_level::HandleControlBeforeMove(node, moves, 2, i)
                                                 : findmate::HandleControl(node, moves, 2, i, false);
        EXPECT_EQ(got, c.expected) << c.what;
        EXPECT_EQ(script.waits, c.waits) << c.what;
        EXPECT_EQ(i, 1) << c.what;
    }
}

// A pause that the window sets after the lock confirmed a hand-over: the level
// still hands the control back at once (the pause gives way to the value saved
// before the hand-over, as any hand-back does) and sleeps not at all.
TEST(LevelControl, AConfirmedHandOverIsActedOnWithoutReadingTheValueAgain) {
    TSearchFixture f;
    TChessboard& node = f.SetRoot(kQuietMateInTwo, 3);
    f.problem.m_nSavedControl = 0;
    f.problem.m_shSavedControlThreadNo = -1;
    f.problem.m_shSkipPlyBound = 3;
    f.problem.m_nSkipParam = 1;
    f.problem.m_shControlThreadNo = -1;
    f.problem.m_nControl = 1; // the pause that came after the confirming reading
    TScript script;
    script.resumeAtWait = 3;
    TScriptInstalled installed(script);
    TMove moves[2] = {MoveFromUci("h1h8"), MoveFromUci("c6b6")};
    int i = 1;
    EXPECT_EQ(findmate::HandleConfirmedHandOver(node, moves, 2, i, false), TControlOutcome::Go);
    EXPECT_TRUE(script.waits.empty());
    EXPECT_EQ(i, 0);
    EXPECT_EQ(TSearchFixture::MoveText(moves[0]), "c6b6");
    EXPECT_EQ(f.problem.m_nControl, 0);
}


// A skip order aimed at all threads, met before move i = 3 of seven (m2 was
// being searched): the skip mode decides where m2 goes and which move comes
// next; a level below the skip ply ends at once (a mate just below it, so
// that the level above goes on with its next move).
TEST(LevelControl, ASkipPostponesTheInterruptedMoveByItsMode) {
    const char* kMoves[7] = {"a2a3", "b2b3", "c2c3", "d2d3", "e2e3", "f2f3", "g2g3"};
    struct Case {
        uint8_t mode;
        const char* order; // the list afterwards, as the moves' indices
        int next;          // the index made next
    } cases[] = {
        {1, "0132456", 2},
        {2, "0134562", 2},
        {0, "0123456", 3},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(kQuietMateInTwo, 5);
        f.problem.m_nSavedControl = 0;
        f.problem.m_shSavedControlThreadNo = -1;
        f.problem.m_shSkipPlyBound = 5;
        f.problem.m_nSkipParam = c.mode;
        f.problem.m_shControlThreadNo = -1;
        f.problem.m_nControl = 2;
        TMove moves[7];
        for (int k = 0; k < 7; ++k)
            moves[k] = MoveFromUci(kMoves[k]);
        int i = 3;
        EXPECT_EQ(ffm_level::HandleControlBeforeMove(node, moves, 7, i), TControlOutcome::Go);
        EXPECT_EQ(i, c.next) << int(c.mode);
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(TSearchFixture::MoveText(moves[k]), kMoves[c.order[k] - '0']) << int(c.mode) << " " << k;
        EXPECT_EQ(f.problem.m_nControl, 0) << "the control in force before the skip is back";
    }
    struct Below {
        int bound;
        TControlOutcome outcome;
    } below[] = {{6, TControlOutcome::ReturnMate}, {7, TControlOutcome::ReturnNoMate}};
    for (const Below& b : below) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(kQuietMateInTwo, 5);
        f.problem.m_shSkipPlyBound = int16_t(b.bound);
        f.problem.m_shControlThreadNo = -1;
        f.problem.m_nControl = 2;
        TMove moves[2] = {MoveFromUci("h1h8"), MoveFromUci("c6b6")};
        int i = 1;
        EXPECT_EQ(ffm_level::HandleControlBeforeMove(node, moves, 2, i), b.outcome) << b.bound;
        EXPECT_EQ(f.problem.m_nControl, 2) << "a level below the skip ply leaves the order standing";
    }
}

} // namespace

} // namespace search_findmate_level_support_test
