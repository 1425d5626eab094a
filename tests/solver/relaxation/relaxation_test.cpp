#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <stdexcept>
#include <string>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "platform/program_log.h"
#include "problems/problem.h"
#include "search/heuristics/relaxation_predicates.h"
#include "services/options.h"
#include "solver/relaxation/relaxation.h"
#include "solver/relaxation/relaxation_log.h"
#include "support/board_builder.h"
#include "support/log_folder.h"
#include "support/temp_dir.h"

namespace solver_relaxation_relaxation_test {

namespace {

uint64_t g_nFakeNow = 0;
uint64_t FakeClock() {
    return g_nFakeNow;
}
uint64_t ThrowingClock() {
    throw std::runtime_error("clock failed");
}

constexpr uint64_t kPassStart = 50000;

struct Relaxation : ::testing::Test {
    TempDir dir;
    TChessProblem problem;
    TChessboard* root = problem.m_pBoard;
    TSearchData* d = root->m_pSearchData;

    void SetUp() override {
        platform::SetProgramLogDirectory(dir.Path());
        SetRelaxationLogDirectory(dir.Path());
        SetRelaxationClock(FakeClock);
        m_eSavedOutcome = TimeStepOutcome();
        SetTimeStepOutcome(TTimeStepOutcome::Measured);
        problem.m_nSolveStartTick = kPassStart;
        problem.m_nPassStartTick = kPassStart;
        Position("Kg1 Ra1 Rb2 Bc1 ke5", 15);
    }
    TTimeStepOutcome m_eSavedOutcome = TTimeStepOutcome::Measured;
    void TearDown() override {
        SetTimeStepOutcome(m_eSavedOutcome);
        SetRelaxationClock(nullptr);
        TryRelaxSpecialHeuristicsLog = 0;
        platform::SetProgramLogDirectory(TestLogFolder());
        SetRelaxationLogDirectory(TestLogFolder());
    }
    void Position(const std::string& pieces, int plies) {
        PlacePieces(*root, pieces);
        root->m_nPlies = root->m_nRootPlies = uint16_t(plies);
        root->m_pProblem = &problem;
    }
    // The forced-mate setting that reaches the time rule at once.
    void ForcedMateAtTheTimeRule(uint32_t otherBits) {
        root->m_nHeuristics = SH_FINDFORCEDMATE | otherBits;
        d->m_nFFMMode = d->m_nFFMInitialMode = 3;
        d->m_nFFMRelaxations = 0;
        d->m_bFFMCustom = 0;
        d->m_nVerifyHeuristics = 0;
        d->m_bFFMPreliminary = 0;
    }
    std::string ProgramLog() { return ReadWholeFile(dir.File("voruzIDI.log")); }
};

TEST_F(Relaxation, UnnamedBitRelaxesToAnEmptyWordInOneCall) {
    root->m_nHeuristics = SH_KEYSQUARE;
    root->m_nSubproblemKey = 5;
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), 0);
    EXPECT_EQ(root->m_nHeuristics, 0u);
    EXPECT_EQ(root->m_nSubproblemKey, 0u);
}

TEST_F(Relaxation, SwitchedOffLeavesNoHeuristics) {
    root->m_nHeuristics = SH_ZUGZWANG | SH_KEYLINE;
    d->m_bLetRelaxHeuristics = 0;
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), 0);
    EXPECT_EQ(root->m_nHeuristics, 0u);
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), 0);
}

TEST_F(Relaxation, LadderTakesOneRungPerCall) {
    root->m_nHeuristics = SH_ZUGZWANG | SH_SEASNAKE | SH_KEYLINE;
    d->m_bSeaSnakeState = 0;
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), 1);
    EXPECT_EQ(root->m_nHeuristics, SH_SEASNAKE | SH_KEYLINE);
    EXPECT_EQ(problem.m_bTrialSearch.load(), 0);
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), 1);
    EXPECT_EQ(root->m_nHeuristics, SH_KEYLINE);
    EXPECT_EQ(problem.m_bTrialSearch.load(), 1); // dropping the sea snake marks the problem
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), 0);
    EXPECT_EQ(d->m_nRelaxationCount, 3);
}

TEST_F(Relaxation, BlackToMoveNodeTakesOverItsParentsSetting) {
    root->m_nHeuristics = SH_ZUGZWANG | SH_KEYLINE;
    TChessboard& child = *NextStackRecord(*root);
    child = *root;
    child.m_pPrev = root;
    child.m_nPlies = uint16_t(root->m_nPlies - 1);
    child.m_aBoard[6] = 0; // the child's own board differs from its parent's
    child.m_aBoard[7] = WK;
    child.m_nHeuristics = SH_AREKINGSNEAR;
    const TChessboard before = child;
    EXPECT_EQ(TryRelaxSpecialHeuristics(&child), 1);
    EXPECT_EQ(root->m_nHeuristics, SH_KEYLINE);
    EXPECT_EQ(child.m_nHeuristics, SH_KEYLINE);
    EXPECT_EQ(0, std::memcmp(child.m_aBoard, before.m_aBoard, 64));
    EXPECT_EQ(child.m_nPlies, before.m_nPlies);
    EXPECT_EQ(child.m_pPrev, root);
}

TEST_F(Relaxation, TimeDependentStepOfTheForcedMateMode) {
    struct Case {
        uint64_t ms;
        int8_t result;
        uint8_t mode;
        bool forcedMateLeft;
        const char* line; // expected end of the program-log line, or null for none
    };
    const Case cases[] = {
        {900, RELAX_TIME_DEPENDENT, 4, true,
         "Time dependent relaxation near the limit: calcTime=900 msec.; limit=1000 msec. (additional "
         "relaxation accepted)"},
        {1100, 1, 3, false,
         "Time dependent relaxation near the limit: calcTime=1100 msec.; limit=1000 msec. (additional "
         "relaxation refused)"},
        {500, RELAX_TIME_DEPENDENT, 4, true, nullptr},
        {1500, 1, 3, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        std::remove(dir.File("voruzIDI.log").c_str());
        problem.m_nSolveStartTick =
            problem.m_nSolveStartTick + 10000; // a new solve: earlier stamps are unset
        problem.m_nPassStartTick = problem.m_nSolveStartTick.load();
        g_nFakeNow = problem.m_nPassStartTick + c.ms;
        ForcedMateAtTheTimeRule(SH_KEYSQUARE);
        EXPECT_EQ(TryRelaxSpecialHeuristics(root), c.result);
        EXPECT_EQ(d->m_nFFMMode, c.mode);
        EXPECT_EQ((root->m_nHeuristics & SH_FINDFORCEDMATE) != 0, c.forcedMateLeft);
        EXPECT_TRUE(root->m_nHeuristics & SH_KEYSQUARE);
        const std::string log = ProgramLog();
        if (!c.line) {
            EXPECT_EQ(log, "");
        } else {
            ASSERT_FALSE(log.empty());
            EXPECT_EQ(log.substr(log.size() - std::string(c.line).size() - 1), std::string(c.line) + "\n");
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
        }
    }
}

// A fixed outcome decides the step whatever the clock says, writes no log
// line and leaves the stamps alone; the mode rules still hold.
TEST_F(Relaxation, FixedTimeStepOutcomeIgnoresTheClock) {
    struct Case {
        TTimeStepOutcome outcome;
        uint64_t ms;
        int8_t result;
        uint8_t mode;
    };
    const Case cases[] = {
        {TTimeStepOutcome::Quick, 1100, RELAX_TIME_DEPENDENT, 4},
        {TTimeStepOutcome::Quick, 5000, RELAX_TIME_DEPENDENT, 4},
        {TTimeStepOutcome::Slow, 900, 1, 3},
        {TTimeStepOutcome::Slow, 100, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        std::remove(dir.File("voruzIDI.log").c_str());
        problem.m_nSolveStartTick = problem.m_nSolveStartTick + 10000;
        problem.m_nPassStartTick = problem.m_nSolveStartTick.load();
        const uint64_t stampBefore = problem.SolveTables().m_aRelaxationTicks[0].load();
        g_nFakeNow = problem.m_nPassStartTick + c.ms;
        SetTimeStepOutcome(c.outcome);
        ForcedMateAtTheTimeRule(SH_KEYSQUARE);
        d->m_nRelaxationCount = 0;
        EXPECT_EQ(TryRelaxSpecialHeuristics(root), c.result);
        EXPECT_EQ(d->m_nFFMMode, c.mode);
        EXPECT_EQ(ProgramLog(), "");
        EXPECT_EQ(problem.SolveTables().m_aRelaxationTicks[0].load(), stampBefore);
    }
    // Mode 6 is past the step, quick or not.
    SetTimeStepOutcome(TTimeStepOutcome::Quick);
    ForcedMateAtTheTimeRule(SH_KEYSQUARE);
    d->m_nFFMMode = d->m_nFFMInitialMode = 6;
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), 1);
    EXPECT_FALSE(root->m_nHeuristics & SH_FINDFORCEDMATE);
}

TEST_F(Relaxation, ThreadsReachingOneCountMeasureAgainstTheFirstStamp) {
    g_nFakeNow = kPassStart + 700;
    ForcedMateAtTheTimeRule(0);
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), RELAX_TIME_DEPENDENT);
    // A second thread that reaches the same count later keeps the first stamp.
    g_nFakeNow = kPassStart + 5000;
    ForcedMateAtTheTimeRule(0);
    d->m_nRelaxationCount = 0;
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), RELAX_TIME_DEPENDENT);
    EXPECT_EQ(problem.SolveTables().m_aRelaxationTicks[1].load(), kPassStart + 700);
}

TEST_F(Relaxation, ModeTwoWithAWhiteQueenNeverTakesTheTimeStep) {
    // The queen is shut in (no check), so no give-up test ends the search first.
    Position("Kh1 Qa1 Pa2 Pb2 Nb1 Bc1 Nd1 ke5", 15);
    g_nFakeNow = kPassStart + 100;
    ForcedMateAtTheTimeRule(0);
    d->m_nFFMMode = d->m_nFFMInitialMode = 2;
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), 0);
    EXPECT_EQ(root->m_nHeuristics, 0u);
}

TEST_F(Relaxation, RelaxationCountBeyondTheStampsUsesTheLastStamp) {
    g_nFakeNow = kPassStart + 300;
    ForcedMateAtTheTimeRule(0);
    d->m_nRelaxationCount = 199;
    const uint8_t flagAfterTheStamps = problem.m_bTrialSearch.load();
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), RELAX_TIME_DEPENDENT);
    EXPECT_EQ(d->m_nRelaxationCount, 200); // the pass letter keeps counting
    EXPECT_EQ(problem.SolveTables().m_aRelaxationTicks[64].load(), kPassStart + 300);
    EXPECT_EQ(problem.m_bTrialSearch.load(), flagAfterTheStamps);
    // The count wraps at 256 and starts again at stamp 0.
    ForcedMateAtTheTimeRule(0);
    d->m_nRelaxationCount = 255;
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), RELAX_TIME_DEPENDENT);
    EXPECT_EQ(d->m_nRelaxationCount, 0);
    EXPECT_EQ(problem.SolveTables().m_aRelaxationTicks[0].load(), kPassStart + 300);
}

TEST_F(Relaxation, SuspendedUnblockBitComesBackAtTheNextCall) {
    Position("Kg1 Ra1 pa7 pb7 pc7 ka8", 15);
    root->m_nHeuristics = SH_DONTLETFIGUREUNBLOCK | SH_KEEPKINGONTHEEDGE;
    d->m_bEdgeStrict = 1;
    d->m_nUnblockFigures = 3;
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), 1);
    EXPECT_EQ(root->m_nHeuristics, SH_KEEPKINGONTHEEDGE);
    EXPECT_EQ(d->m_bUnblockSuspended, 1);
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), 1);
    EXPECT_TRUE(root->m_nHeuristics & SH_DONTLETFIGUREUNBLOCK);
    EXPECT_EQ(d->m_bUnblockSuspended, 0);
    // The second call went on down the ladder: the strict edge was relaxed.
    EXPECT_TRUE(d->m_bEdgeAlmostStrict || !d->m_bEdgeStrict);
}

// The almost-strict edge for a king whose only way out is a move of the rook
// beside it asks for a single legal move. Here the cornered king (one man next
// to it, four officers) is held by the queen alone, the other black men and the
// white minor pieces are locked, and the rook on g8 has many moves: the
// almost-strict form does not come, and the strict edge is dropped instead.
TEST_F(Relaxation, AlmostStrictEdgeWantsTheRooksSingleMove) {
    Position("Ke1 Qf7 Na1 Bb1 Pa2 Pb3 Pc2 kh8 rg8 pa3 pb4 pc3", 15);
    root->m_nHeuristics = SH_KEEPKINGONTHEEDGE | SH_KEYLINE;
    d->m_bEdgeStrict = 1;
    d->m_bEdgeAlmostStrict = 0;
    d->m_bEdgeStrictWithFlights = 0;
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), 1);
    EXPECT_EQ(d->m_bEdgeAlmostStrict, 0);
    EXPECT_EQ(d->m_bEdgeStrict, 0);
}

TEST_F(Relaxation, CountingTheStepsLeavesEverythingAsItWas) {
    root->m_nHeuristics = SH_ZUGZWANG | SH_SINGLEQUEENMATE | SH_KEYLINE;
    const TChessboard before = *root;
    const uint8_t count = d->m_nRelaxationCount;
    const THeuristicRelaxations r = CountHeuristicRelaxations(root);
    EXPECT_EQ(r.m_nSteps, 2);
    EXPECT_EQ(r.m_nMarked, 0);
    EXPECT_EQ(0, std::memcmp(&before, root, sizeof before));
    EXPECT_EQ(d->m_nRelaxationCount, count);

    g_nFakeNow = kPassStart + 100;
    ForcedMateAtTheTimeRule(0);
    const THeuristicRelaxations timed = CountHeuristicRelaxations(root);
    EXPECT_EQ(timed.m_nSteps, 3); // modes 4 and 5 by the time rule, 6 by the mode-5 rule
    EXPECT_EQ(timed.m_nMarked, 2);
    EXPECT_EQ(d->m_nFFMMode, 3);
    EXPECT_EQ(problem.SolveTables().m_aRelaxationTicks[1].load(), 0u);
}

TEST_F(Relaxation, LogKeepsItsPairWhenTheStepThrows) {
    TryRelaxSpecialHeuristicsLog = 1;
    d->m_shThreadNo = 7;
    SetRelaxationClock(ThrowingClock);
    ForcedMateAtTheTimeRule(SH_KEYSQUARE);
    EXPECT_THROW(TryRelaxSpecialHeuristics(root), std::runtime_error);
    const std::string log = ReadWholeFile(dir.File("TryRelaxSpecialHeuristics.log"));
    const size_t before = log.find(" BEFORE th=7 ");
    const size_t after = log.find(" AFTER  th=7 ");
    ASSERT_NE(before, std::string::npos) << log;
    ASSERT_NE(after, std::string::npos) << log;
    EXPECT_LT(before, after);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
    EXPECT_NE(log.find("SH_FINDFORCEDMATE"), std::string::npos);

    // The throw let go of the stamp lock: the next step with a working clock ends.
    SetRelaxationClock(FakeClock);
    problem.m_nSolveStartTick = problem.m_nSolveStartTick + 10000;
    problem.m_nPassStartTick = problem.m_nSolveStartTick.load();
    g_nFakeNow = problem.m_nPassStartTick + 500;
    ForcedMateAtTheTimeRule(SH_KEYSQUARE);
    auto step = std::async(std::launch::async, [&] { return TryRelaxSpecialHeuristics(root); });
    ASSERT_EQ(step.wait_for(std::chrono::seconds(30)), std::future_status::ready)
        << "the stamp lock is still held";
    EXPECT_EQ(step.get(), RELAX_TIME_DEPENDENT);
}

TEST_F(Relaxation, LogOffCreatesNoFile) {
    root->m_nHeuristics = SH_ZUGZWANG;
    TryRelaxSpecialHeuristics(root);
    EXPECT_EQ(dir.Listing(), "");
}

} // namespace

namespace {

TEST_F(Relaxation, ForcedMateSuggestionIsAskedOnceThenTheStepEnds) {
    // A lone white pawn against queen and rooks with many checks in hand: the
    // suggestion 4 restarts the forced-mate search at mode 2 with four
    // relaxations and uses the verification up.
    Position("Ka1 Ph2 ka8 qe6 rg8 rh8", 15);
    ForcedMateAtTheTimeRule(SH_KEYSQUARE);
    d->m_nVerifyHeuristics = 1;
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), 1);
    EXPECT_TRUE(root->m_nHeuristics & SH_FINDFORCEDMATE);
    EXPECT_EQ(d->m_nFFMMode, 2);
    EXPECT_EQ(d->m_nFFMInitialMode, 2);
    EXPECT_EQ(d->m_nFFMRelaxations, 4);
    EXPECT_EQ(d->m_nVerifyHeuristics, -1);
    EXPECT_EQ(d->m_bFFMAddCapturesNearBlackKing, 1);
    // The new budget is used up and no suggestion is asked again: White has
    // fewer than two officers, so the step ends.
    d->m_nFFMMode = 6;
    g_nFakeNow = kPassStart + 5000;
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), 1);
    EXPECT_FALSE(root->m_nHeuristics & SH_FINDFORCEDMATE);
    EXPECT_TRUE(root->m_nHeuristics & SH_KEYSQUARE);
}

TEST_F(Relaxation, EndingACustomForcedMateRunGoesBackToItsInitialMode) {
    Position("Ka1 Ph2 ka8 qe6 rg8 rh8", 15);
    ForcedMateAtTheTimeRule(0);
    d->m_bFFMCustom = 1;
    d->m_nFFMCustomRelaxations = 0;
    d->m_nFFMInitialMode = 2;
    d->m_nFFMMode = 4;
    g_nFakeNow = kPassStart + 5000;
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), 1);
    EXPECT_TRUE(root->m_nHeuristics & SH_FINDFORCEDMATE);
    EXPECT_EQ(d->m_bFFMCustom, 0);
    EXPECT_EQ(d->m_nFFMMode, 2);
}

// Dropping the key figure while the strict edge and the unblock list are on
// trades the two bits over the next calls: the unblock bit gives way to the
// key figure for one pass, then comes back and the ladder goes on.
TEST_F(Relaxation, KeyFigureAndUnblockListTradePlacesOverTwoCalls) {
    root->m_nHeuristics = SH_KEYWHITEFIGURE | SH_DONTLETFIGUREUNBLOCK | SH_KEEPKINGONTHEEDGE;
    d->m_bEdgeStrict = 1;
    d->m_bEdgeAlmostStrict = 1; // no almost-strict step; the king e5 is off the edge
    d->m_bUnblockListAdded = 0;
    d->m_nUnblockFigures = 0;
    d->m_bKeyFigureSwap = 0;
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), 1);
    EXPECT_EQ(root->m_nHeuristics, uint32_t(SH_DONTLETFIGUREUNBLOCK | SH_KEEPKINGONTHEEDGE));
    EXPECT_EQ(d->m_bKeyFigureSwap, 1);
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), 1);
    EXPECT_EQ(root->m_nHeuristics, uint32_t(SH_KEYWHITEFIGURE | SH_KEEPKINGONTHEEDGE));
    EXPECT_EQ(d->m_bKeyFigureSwap, 1);
    // Back to the unblock list; the ladder then drops the edge heuristic.
    EXPECT_EQ(TryRelaxSpecialHeuristics(root), 1);
    EXPECT_EQ(root->m_nHeuristics, uint32_t(SH_DONTLETFIGUREUNBLOCK));
    EXPECT_EQ(d->m_bKeyFigureSwap, 0);
}

// A king on the edge against pawns alone: with at most one flight and five
// white pawns in the box around him the edge heuristic becomes the surrounded
// king; with four pawns it is simply dropped.
TEST_F(Relaxation, PawnBoxDecidesTheFollowUpOfTheEdgeHeuristic) {
    struct Case {
        const char* pieces;
        uint32_t after;
        int8_t result;
    };
    const Case cases[] = {
        {"Kc1 Pe5 Pf5 Pg5 Pg6 Ph6 kh8", SH_ASSERTBLACKKINGSURROUNDED, 1},
        {"Kc1 Pf5 Pg5 Pg6 Ph6 kh8", 0, 0},
        // The e4 pawn stands below the box.
        {"Kc1 Pe4 Pf5 Pg5 Pg6 Ph6 kh8", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces);
        Position(c.pieces, 15);
        root->m_nHeuristics = SH_KEEPKINGONTHEEDGE;
        d->m_bEdgeStrict = 0;
        d->m_bUnblockListAdded = 0;
        d->m_nUnblockFigures = 0;
        EXPECT_EQ(TryRelaxSpecialHeuristics(root), c.result);
        EXPECT_EQ(root->m_nHeuristics, c.after);
    }
}

// Against a bare king, with minor pieces only and no pawn to promote, the
// rule against losing figures outlives the surrounded king.
TEST_F(Relaxation, DontLoseFiguresStaysWhileTheSurroundedKingGoesFirst) {
    Position("Kg1 Bc1 Nb1 ke5", 15);
    for (const bool bareKing : {true, false}) {
        SCOPED_TRACE(bareKing);
        root->m_nHeuristics = SH_DONTLOSEANYFIGURES | SH_ASSERTBLACKKINGSURROUNDED;
        root->m_nFlags112 = bareKing ? 0x400 : 0;
        d->m_bSurroundedStrict = 0;
        d->m_bUnblockListAdded = 0;
        d->m_nUnblockFigures = 0;
        EXPECT_EQ(TryRelaxSpecialHeuristics(root), 1);
        EXPECT_EQ(root->m_nHeuristics, bareKing ? uint32_t(SH_DONTLOSEANYFIGURES)
                                                : uint32_t(SH_ASSERTBLACKKINGSURROUNDED));
    }
}

} // namespace

}  // namespace solver_relaxation_relaxation_test
