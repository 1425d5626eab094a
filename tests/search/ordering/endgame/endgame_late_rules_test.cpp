// The last rule groups of the endgame pass and their board tests: the race
// average, the king's routes, the black pawn's next step, the stored moves,
// the pawn-catching balance, the rook-file patterns and the small checks.
#include "search/ordering/endgame/endgame_late_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chess/board/heuristic_bits.h"
#include "chess/movegen/make_move.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "support/board_builder.h"
#include "support/movegen_reference.h"
#include "support/search_fixture.h"

namespace search_ordering_endgame_endgame_late_rules_test {

namespace {

// A board test of one square, answered from the FEN's position, that must put
// the board back as it found it.
struct SquareCase {
    const char* what;
    const char* fen;
    const char* square;
    bool expected;
};

template <size_t N, class Test> void CheckSquareCases(const SquareCase (&cases)[N], Test test) {
    for (const SquareCase& c : cases) {
        TStandaloneBoard b;
        SetUpFen(b, c.fen);
        const TChessboard before = b;
        EXPECT_EQ(test(b, Sq(c.square)), c.expected) << c.what;
        EXPECT_EQ(0, std::memcmp(&before, &b, sizeof(TChessboard))) << c.what;
    }
}

// ---------------------------------------------------------------- board tests

TEST(BlackKingCanApproach, NearOrThroughAFreeSquare) {
    const SquareCase cases[] = {
        {"its own square", "8/8/8/4k3/8/8/8/K7 b - - 0 1", "e5", true},
        {"next to it", "8/8/8/4k3/8/8/8/K7 b - - 0 1", "f6", true},
        {"two steps, free way", "8/8/8/4k3/8/8/8/K7 b - - 0 1", "e7", true},
        {"two steps, every way covered", "8/8/8/4k3/R7/8/8/K7 b - - 0 1", "e3", false},
        {"three steps", "8/8/8/4k3/8/8/8/K7 b - - 0 1", "e2", false},
        // The rook checks along the sixth rank: with the king lifted it also
        // covers f6, the way the knight leaves open.
        {"the king's own square hides the rook", "8/8/3N2kR/8/8/8/8/K7 b - - 0 1", "e6", false},
        {"the free way beside the covered one", "8/8/6kR/8/8/8/8/K7 b - - 0 1", "e6", true},
    };
    CheckSquareCases(cases, [](TChessboard& b, int s) { return BlackKingCanApproach(b, s); });
    TStandaloneBoard b;
    SetUpFen(b, "8/8/8/4k3/8/8/8/K7 b - - 0 1");
    EXPECT_FALSE(BlackKingCanApproach(b, 200));
}

TEST(CountRouteStep, EverySquareBetweenHeldOrCoveredByBlack) {
    struct Case {
        const char* what;
        const char* fen;
        const char* from;
        const char* to;
        int expected; // the counter after starting at 2
    };
    const Case cases[] = {
        {"open squares between", "7k/8/8/8/8/8/8/4K3 w - - 0 1", "e1", "e3", 2},
        {"the rook covers the whole rank", "7k/8/8/8/8/8/r7/4K3 w - - 0 1", "e1", "e3", 3},
        {"a white knight stops the rook short", "7k/8/8/8/8/8/r2N4/4K3 w - - 0 1", "e1", "e3", 2},
        {"white men on every square", "7k/8/8/8/8/8/3NNN2/4K3 w - - 0 1", "e1", "e3", 3},
        {"a diagonal step has one square between", "7k/8/8/8/8/8/5n2/4K3 w - - 0 1", "e1", "g3", 2},
        {"covered diagonal step", "7k/8/8/8/8/8/r7/4K3 w - - 0 1", "e1", "g3", 3},
        {"neighbours are not two steps apart", "7k/8/8/8/8/8/r7/4K3 w - - 0 1", "e1", "e2", 2},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        SetUpFen(b, c.fen);
        int counter = 2;
        const int a = Sq(c.from), z = Sq(c.to);
        CountRouteStep(b, counter, FileOf(a), RankOf(a), FileOf(z), RankOf(z));
        EXPECT_EQ(counter, c.expected) << c.what;
    }
}

TEST(HasBlackPieceNextTo, OnlyKnightsBishopsRooksAndQueensCount) {
    struct Case {
        const char* what;
        const char* fen;
        const char* square;
        int expected;
    };
    const Case cases[] = {
        {"knight beside", "7k/8/8/8/3n4/4K3/8/8 w - - 0 1", "e3", 1},
        {"queen diagonal neighbour", "7k/8/8/5q2/8/4K3/8/8 w - - 0 1", "e4", 1},
        {"rook in the corner beside a1", "7k/8/8/8/8/8/1r6/K7 w - - 0 1", "a1", 1},
        {"bishop two squares off", "7k/8/8/8/2b5/8/4K3/8 w - - 0 1", "e2", -1},
        {"pawn beside", "7k/8/8/8/3p4/4K3/8/8 w - - 0 1", "e3", -1},
        {"king beside", "8/8/8/8/8/8/6k1/4K3 w - - 0 1", "f2", -1},
        {"white queen beside", "7k/8/8/8/3Q4/4K3/8/8 w - - 0 1", "e3", -1},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        SetUpFen(b, c.fen);
        const int s = Sq(c.square);
        EXPECT_EQ(HasBlackPieceNextTo(b, FileOf(s), RankOf(s)), c.expected) << c.what;
    }
    // A pawn with the blocked mark has a code above the pieces': still a pawn.
    TStandaloneBoard b;
    SetUpFen(b, "7k/8/8/8/3p4/4K3/8/8 w - - 0 1");
    b.m_aBoard[Sq("d4")] = BP | BLOCKED_PAWN_MARK;
    EXPECT_EQ(HasBlackPieceNextTo(b, FileOf(Sq("e3")), RankOf(Sq("e3"))), -1);
}

TEST(AllEmptyBelow, TheFileUnderTheSquare) {
    TStandaloneBoard b;
    SetUpFen(b, "7k/8/8/4p3/8/8/4P3/K7 w - - 0 1");
    EXPECT_FALSE(AllEmptyBelow(b, Sq("e5"))); // the white pawn on e2
    EXPECT_TRUE(AllEmptyBelow(b, Sq("d5")));
    EXPECT_TRUE(AllEmptyBelow(b, Sq("e2")));  // e1 is empty
    EXPECT_TRUE(AllEmptyBelow(b, Sq("a1")));  // nothing below the first rank
    EXPECT_FALSE(AllEmptyBelow(b, Sq("a2"))); // the white king on a1
    EXPECT_FALSE(AllEmptyBelow(b, 200));
}

TEST(WhiteAttacksBelow, WithTheManOnTheSquareLifted) {
    const SquareCase cases[] = {
        {"the rook above sees through the lifted pawn", "k3R3/8/8/4p3/8/8/8/K7 w - - 0 1", "e5", true},
        {"nothing covers the file below", "k7/8/8/4p3/8/8/8/K7 w - - 0 1", "e5", false},
        {"the lifted rook no longer covers its own file", "k7/8/8/4R3/8/8/8/K7 w - - 0 1", "e5", false},
        {"a bishop covers a square below", "k7/8/8/4p3/8/8/8/K1B5 w - - 0 1", "e5", true},
        {"nothing is below the first rank", "k7/8/8/8/8/8/8/K3R3 w - - 0 1", "e1", false},
    };
    CheckSquareCases(cases, [](TChessboard& b, int s) { return WhiteAttacksBelow(b, s); });
}

TEST(BlackCanTakeWhitePiece, InAndOutOfCheck) {
    struct Case {
        const char* what;
        const char* fen;
        bool expected;
    };
    const Case cases[] = {
        {"undefended knight beside the king", "8/8/8/3Nk3/8/8/8/K7 b - - 0 1", true},
        {"defended knight beside the king", "8/8/8/3Nk3/2K5/8/8/8 b - - 0 1", false},
        {"a rook takes a far bishop", "1r5k/8/8/8/8/8/8/1B2K3 b - - 0 1", true},
        {"a pawn is not a piece", "8/8/8/3Pk3/8/8/8/K7 b - - 0 1", false},
        {"the king takes the checking rook", "8/8/8/3Rk3/8/8/8/K7 b - - 0 1", true},
        {"a rook takes the checking bishop", "7k/8/5B2/8/8/8/K7/5r2 b - - 0 1", true},
        // In check from the rook a8, the bishop f5 could take the knight the
        // pawn defends; that does not count.
        {"in check only the king's captures count", "R3k3/3N4/2P5/5b2/8/8/8/K7 b - - 0 1", false},
        // The king may not take the knight on f8: the rook sees through e8.
        {"the checking rook behind the king", "R3kN2/8/8/8/8/8/8/K7 b - - 0 1", false},
        {"the king steps off the line to take", "R3k3/3N4/8/8/8/8/8/K7 b - - 0 1", true},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        SetUpFen(b, c.fen);
        const TChessboard before = b;
        EXPECT_EQ(BlackCanTakeWhitePiece(b), c.expected) << c.what;
        EXPECT_EQ(0, std::memcmp(&before, &b, sizeof(TChessboard))) << c.what;
    }
}

TEST(PawnRaceVerdict, RatesTheRoutesAndWritesTheLongestRoutesFirstStep) {
    TStandaloneBoard b;
    SetUpFen(b, "7k/8/8/8/8/8/p7/4K3 b - - 0 1");
    SquareList23 pawns{};
    pawns.Add(uint8_t(Sq("a2")));
    TBlackKingStep step;
    EXPECT_EQ(PawnRaceVerdict(b, pawns, step), 255); // seven steps to a2
    EXPECT_EQ(step.from, Sq("h8"));
    EXPECT_EQ(KingDistance(step.to, Sq("h8")), 1);
    // Black with a piece: no verdict and no step.
    TStandaloneBoard withPiece;
    SetUpFen(withPiece, "6nk/8/8/8/8/8/p7/4K3 b - - 0 1");
    EXPECT_EQ(PawnRaceVerdict(withPiece, pawns, step), 0);
    EXPECT_EQ(step.from, 0xFF);
}

// ---------------------------------------------------------------- the rules

// One move of the pass brought to the late rules. By default the position
// counts as locked and the advanced black pawn as already low, which keeps
// the race average and the black pawn's next step out; each test opens what
// it weighs.
struct LateRun {
    TSearchFixture f;
    TChessboard* node = nullptr;
    WhiteMoveSortFacts facts;
    TEndgamePathFacts e;
    TEndgamePassFacts p;
    TEndgameMoveScore m;

    LateRun(const char* fen, const char* uci) {
        node = &f.SetRoot(fen, 19);
        m.move = MoveFromUci(uci);
        m.chMovingPiece = node->m_aBoard[m.move.from];
        const uint8_t taken = node->m_aBoard[m.move.to];
        m.chCapturedPiece = IsBlackPiece(taken) ? taken : 0;
        m.pChild = &f.Play(*node, uci);
        facts.nLockedPosition = 1;
        e.chAdvancedBlackPawn = 0;
    }
    std::pair<int, int> Apply(bool fromBlackReplyRule = false) {
        m.nCoarseScore = 0;
        m.nFineScore = 0;
        ApplyEndgameLateRules(*node, facts, e, p, m, fromBlackReplyRule);
        return {m.nCoarseScore, m.nFineScore};
    }
};

using Scores = std::pair<int, int>;

TEST(EndgameLateRules, StoredMoveLists) {
    const char* fen = "1k6/8/8/8/8/8/8/R3K3 w - - 0 1";
    LateRun run(fen, "a1a2");
    EXPECT_EQ(run.Apply(), Scores(0, 0));
    const TMove mine = run.m.move, other = MoveFromUci("a1a3");
    auto set = [&](bool winning, bool material, bool pawnGain) {
        run.p.nWinningMoves = run.p.nMaterialMoves = run.p.nPawnGainMoves = 0;
        run.p.aWinningMoves[run.p.nWinningMoves++] = other;
        if (winning) run.p.aWinningMoves[run.p.nWinningMoves++] = mine;
        if (material) run.p.aMaterialMoves[run.p.nMaterialMoves++] = mine;
        if (pawnGain) {
            run.p.aPawnGainMoves[run.p.nPawnGainMoves++] = mine;
            run.p.aPawnGainMoves[run.p.nPawnGainMoves++] = mine; // only the first match counts
        }
    };
    run.m.nGain = 6;
    run.m.nLoss = 1;
    set(true, false, false);
    EXPECT_EQ(run.Apply().first, -5);
    set(false, true, false);
    EXPECT_EQ(run.Apply().first, 6 - 1 - 9);
    set(false, false, true);
    EXPECT_EQ(run.Apply().first, -2);
    set(true, false, true);
    EXPECT_EQ(run.Apply().first, -7);
    set(false, false, false);
    EXPECT_EQ(run.Apply().first, 0);
}

TEST(EndgameLateRules, RaceAverage) {
    struct Case {
        const char* what;
        const char* fen;
        const char* move;
        bool far; // bBlackPawnsFar of the node
        Scores expected;
    };
    const Case cases[] = {
        // The black king is seven steps from a2 (verdict 255), White's king
        // is nearer to the pawn than Black's but not by little: fine -4.
        {"the race turns far, king nearer", "7k/8/8/8/8/8/p7/4K3 w - - 0 1", "e1d1", false, {0, -4}},
        // Black's king next to its pawn (verdict 0) where it was far: on the
        // child the white king on h3 is farther than Black's: coarse +8.
        {"the race turns near, king farther", "8/8/8/8/8/1k6/p7/7K w - - 0 1", "h1h2", true, {8, 0}},
        // The race turns near; on the child White's race distance to a2 is 5
        // against Black's 8: fine +20.
        {"near race, kings close", "8/8/8/8/3k4/8/p7/3K4 w - - 0 1", "d1c1", true, {0, 20}},
        // White's 4 against Black's 9: fine +4.
        {"near race, White's king far nearer", "8/8/8/3k4/8/8/p7/3K4 w - - 0 1", "d1c2", true, {0, 4}},
        // Far before and far after: nothing changes.
        {"far stays far", "7k/8/8/8/8/8/p7/4K3 w - - 0 1", "e1d1", true, {0, 0}},
        // Near before and near after: nothing either.
        {"near stays near", "8/8/8/8/8/1k6/p7/7K w - - 0 1", "h1h2", false, {0, 0}},
        // The white king takes far from where the black king could follow
        // it: the race still counts as far, nothing changes...
        {"the king takes out of the black king's reach",
         "8/8/8/6Kp/8/1k6/p7/8 w - - 0 1",
         "g5h5",
         true,
         {0, 0}},
        // ...where the same king's quiet step lets the race turn near.
        {"the same king steps without taking", "8/8/8/6Kp/8/1k6/p7/8 w - - 0 1", "g5g6", true, {8, 0}},
        // The black king can reach e5, the square the king left, and the
        // kings stand two squares apart: the race turns near.
        {"the king takes with the kings close", "8/8/4p3/4K3/2k5/8/p7/8 w - - 0 1", "e5e6", true, {8, 0}},
    };
    for (const Case& c : cases) {
        LateRun run(c.fen, c.move);
        run.facts.nLockedPosition = 0;
        run.e.chAdvancedBlackPawn = int8_t(Sq("a2"));
        run.p.aRunningBlackPawns.Add(uint8_t(Sq("a2")));
        run.p.bBlackPawnsFar = c.far;
        EXPECT_EQ(run.Apply(), c.expected) << c.what;
        // The jump from the pawn-race rules leaves the race average out.
        EXPECT_EQ(run.Apply(true), Scores(0, 0)) << c.what;
    }
}

TEST(EndgameLateRules, RaceAverageSkippedBehindAFarWhitePawn) {
    // With the switch on, the free white pawn on b4 (8 - 3 < 7 - 1, the black
    // king on the last rank) leaves the rule out; on b2 (8 - 1) it does not.
    LateRun run("7k/8/8/8/1P6/8/p7/4K3 w - - 0 1", "e1d1");
    run.facts.nLockedPosition = 0;
    run.e.chAdvancedBlackPawn = int8_t(Sq("a2"));
    run.p.aRunningBlackPawns.Add(uint8_t(Sq("a2")));
    run.e.chFreeWhitePawn = uint8_t(Sq("b4"));
    EXPECT_EQ(run.Apply(), Scores(0, -4)); // the switch is off
    run.facts.bNoMoveTableSwitch = true;
    EXPECT_EQ(run.Apply(), Scores(0, 0));
    run.e.chFreeWhitePawn = uint8_t(Sq("b2")); // 8 - 1 < 6 fails: the rule runs
    EXPECT_EQ(run.Apply(), Scores(0, -4));
}

TEST(EndgameLateRules, KingRoutesInALockedPosition) {
    struct Case {
        const char* what;
        const char* move;
        const char* step1; // first step of the route to h5, "" none
        const char* step2; // first step of the route around, "" none
        bool guarded;      // h5 and a second listed pawn in the guarded columns
        Scores expected;
    };
    const char* fen = "k7/8/8/7p/8/8/8/4K3 w - - 0 1";
    const Case cases[] = {
        {"onto the route's first step", "e1f2", "f2", "", false, {-4, 0}},
        {"onto the first step, guarded", "e1f2", "f2", "", true, {-2, 0}},
        // e1 is four steps from h5, d2 four as well, f1 four: nothing won.
        {"beside the route", "e1d2", "f2", "", false, {0, 0}},
        // From e2 the pawn is three steps away: one step won, twice.
        {"nearer off the route", "e1e2", "f2", "", false, {-2, 0}},
        {"nearer off the route, guarded", "e1e2", "f2", "", true, {-1, 0}},
        {"onto the way around", "e1f2", "", "f2", false, {-2, 0}},
        {"onto the way around, guarded", "e1f2", "", "f2", true, {-1, 0}},
        {"nearer beside the way around", "e1e2", "", "f2", false, {-1, 0}},
        {"nearer beside the way around, guarded", "e1e2", "", "f2", true, {0, -2}},
    };
    for (const Case& c : cases) {
        LateRun run(fen, c.move);
        run.p.aFreeRunningBlackPawns.Add(uint8_t(Sq("h5")));
        if (c.guarded) {
            run.p.aStoppableBlackPawns.Add(uint8_t(Sq("a5")));
            run.p.aGuardedPawnColumns.Add(uint8_t(Sq("h5")));
        }
        if (*c.step1) run.p.mapKingRouteFirstStep.Set(uint8_t(Sq("h5")), uint8_t(Sq(c.step1)));
        if (*c.step2) run.p.mapKingRouteFirstStep2.Set(uint8_t(Sq("h5")), uint8_t(Sq(c.step2)));
        EXPECT_EQ(run.Apply(), c.expected) << c.what;
        EXPECT_EQ(run.Apply(true), Scores(0, 0)) << c.what; // the jump from the pawn-race rules
        run.facts.nLockedPosition = 0;                      // the routes count only in a locked position
        run.e.chAdvancedBlackPawn = int8_t(Sq("h5"));
        run.p.aRunningBlackPawns.Clear();
        EXPECT_EQ(run.Apply().first, 0) << c.what;
    }
}

TEST(EndgameLateRules, KingRoutesCaptureAndTakeBack) {
    {
        // The king takes a man: -6, or -1 on a guarded column with two pawns listed.
        LateRun run("k7/8/8/8/8/7R/4p3/4K3 w - - 0 1", "e1e2");
        run.p.aFreeRunningBlackPawns.Add(uint8_t(Sq("h5")));
        EXPECT_EQ(run.Apply(), Scores(-6, 0));
        run.p.aStoppableBlackPawns.Add(uint8_t(Sq("a5")));
        run.p.aGuardedPawnColumns.Add(uint8_t(Sq("e2")));
        EXPECT_EQ(run.Apply(), Scores(-1, 0));
    }
    {
        // A black knight next to the to-square and none next to the king: -1;
        // the route term of a step away from the pawn is taken back.
        LateRun run("k7/8/8/8/7p/8/8/2n1K3 w - - 0 1", "e1d1");
        run.p.aFreeRunningBlackPawns.Add(uint8_t(Sq("h4")));
        run.p.mapKingRouteFirstStep.Set(uint8_t(Sq("h4")), uint8_t(Sq("f2")));
        // d1 is four steps from h4, e1 three: +2 taken back, -1 stays.
        EXPECT_EQ(run.Apply(), Scores(-1, 0));
    }
    {
        // The knight stands next to the king too: the route term stays.
        LateRun run("k7/8/8/8/7p/8/3n4/4K3 w - - 0 1", "e1d1");
        run.p.aFreeRunningBlackPawns.Add(uint8_t(Sq("h4")));
        run.p.mapKingRouteFirstStep.Set(uint8_t(Sq("h4")), uint8_t(Sq("f2")));
        EXPECT_EQ(run.Apply(), Scores(2, 0));
    }
}

TEST(EndgameLateRules, BlackPawnsNextStep) {
    struct Case {
        const char* what;
        const char* fen;
        const char* move;
        int expected;
    };
    const Case cases[] = {
        // c4-c3 runs: the knight on a8 reaches no square of the c-file in time.
        {"a step no white piece can stop", "N6k/8/8/8/2p5/8/7P/6K1 w - - 0 1", "g1f1", 2},
        // The rook on the c-file stops the step.
        {"a step the rook stops", "7k/2R5/8/8/2p5/8/8/6K1 w - - 0 1", "g1g2", 0},
        // c2-c1=Q, and nothing of White's takes the new queen.
        {"a queen White cannot take", "7k/8/8/8/8/8/2p5/6KN w - - 0 1", "g1g2", 3},
        // cxd2 leaves White a bare king: the move-maker gives the line up.
        {"a capture that leaves White nothing", "7k/8/8/8/8/2p5/3N4/6K1 w - - 0 1", "g1h1", 8},
    };
    for (const Case& c : cases) {
        LateRun run(c.fen, c.move);
        const int left = run.Apply().first; // the advanced pawn already low: the rule is left out
        run.e.chAdvancedBlackPawn = -1;
        EXPECT_EQ(run.Apply().first - left, c.expected) << c.what;
    }
}

TEST(EndgameLateRules, PawnCatchBalance) {
    {
        // The rook takes Black's last pawn: -4 and nothing else from the balance.
        LateRun run("k7/8/8/8/p7/8/8/R3K3 w - - 0 1", "a1a4");
        const Scores without = run.Apply();
        run.facts.nPawnCatchMode = 1;
        const Scores with = run.Apply();
        EXPECT_EQ(with.first - without.first, -4);
        EXPECT_EQ(with.second, without.second);
    }
    {
        // The two-pawn catch: +4 for a quiet move; a pawn capture pays it
        // back as the catch it makes.
        LateRun quiet("k7/8/p7/8/8/p7/8/R3K3 w - - 0 1", "e1e2");
        quiet.facts.nPawnCatchMode = 1;
        const Scores before = quiet.Apply();
        quiet.facts.bTwoPawnCatch = 1;
        EXPECT_EQ(quiet.Apply().first - before.first, 4);
        LateRun take("k7/8/p7/8/8/p7/8/R3K3 w - - 0 1", "a1a3");
        take.facts.nPawnCatchMode = 1;
        const Scores taken = take.Apply();
        take.facts.bTwoPawnCatch = 1;
        EXPECT_EQ(take.Apply().first - taken.first, 0);
    }
    {
        // Taking a running pawn low on the board costs 11 fine points.
        LateRun run("k7/8/p7/8/8/p7/8/R3K3 w - - 0 1", "a1a3");
        run.facts.nPawnCatchMode = 1;
        run.e.aBlackPawnsPassing.Add(uint8_t(Sq("a3")));
        const Scores unlisted = run.Apply();
        run.p.aRunningBlackPawns.Add(uint8_t(Sq("a3")));
        const Scores listed = run.Apply();
        EXPECT_EQ(listed.second - unlisted.second, -11);
        EXPECT_EQ(listed.first, unlisted.first);
    }
    {
        // A capture on the third rank of a pawn in neither list weighs like a
        // quiet move: 3 x -1 instead of 4 x -1.
        LateRun run("k7/8/p7/8/8/p7/8/R3K3 w - - 0 1", "a1a3");
        run.facts.nPawnCatchMode = 1;
        const Scores unlisted = run.Apply();
        run.e.aBlackPawnsFailing.Add(uint8_t(Sq("a3")));
        EXPECT_EQ(run.Apply().first - unlisted.first, -1);
    }
}

TEST(EndgameLateRules, PawnCatchBalanceSums) {
    struct Case {
        const char* what;
        const char* fen;
        const char* move;
        // The node's counts: attackers, takeable, pawn-king distances (two),
        // takeable advanced, unguarded takeable, attacked advanced.
        int attackers, takeable, distance, distance2, advancedTakeable, unguarded, advancedAttacked;
        Scores expected;
    };
    // After the move no white man attacks a black pawn; the white king's
    // distance to the loose pawn is 4 (a5) or 6 (c7, next to its king, so
    // only the second distance counts and the first stays 8).
    const Case cases[] = {
        // 2 x (4 - 0) + (4 - 0) = 12.
        {"quiet, nothing in the node",
         "k7/8/8/p7/8/8/8/4K2R w - - 0 1",
         "e1e2",
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         {0, 12}},
        // 5 x 1 + 3 x 3 (five attackers count as three), + 2 x (4 - 3) +
        // (4 - 2), + 2 x 1 + 8 x 1 + 2.
        {"quiet, the node's counts", "k7/8/8/p7/8/8/8/4K2R w - - 0 1", "e1e2", 5, 1, 3, 2, 1, 1, 2, {0, 30}},
        // The rook takes a5, in neither pawn list: weighed as a quiet move
        // (3 x -1 coarse); 8 x -1 + 2 x (8 - 0) + (6 - 0) fine.
        {"a capture", "1k6/2p5/8/p6R/8/8/8/4K3 w - - 0 1", "h5a5", 0, 0, 0, 0, 0, 0, 0, {-3, 14}},
        // The to-square three steps from the black king, as the node's first
        // distance: that term stays out.
        {"a capture at the pawn distance",
         "1k6/2p5/8/p6R/8/8/8/4K3 w - - 0 1",
         "h5a5",
         0,
         0,
         3,
         0,
         0,
         0,
         0,
         {-3, -2}},
    };
    for (const Case& c : cases) {
        LateRun run(c.fen, c.move);
        run.facts.nPawnCatchMode = 1;
        run.p.nPawnAttackers = uint8_t(c.attackers);
        run.p.nTakeableBlackPawns = uint8_t(c.takeable);
        run.p.nPawnKingDistance = uint8_t(c.distance);
        run.p.nPawnKingDistance2 = uint8_t(c.distance2);
        run.p.nTakeableAdvancedPawns = uint8_t(c.advancedTakeable);
        run.p.nUnguardedTakeablePawns = uint8_t(c.unguarded);
        run.p.nAttackedAdvancedPawns = uint8_t(c.advancedAttacked);
        EXPECT_EQ(run.Apply(), c.expected) << c.what;
    }
}

TEST(EndgameLateRules, PawnCatchWithoutAWhitePieceCatchesNothing) {
    // The king steps next to a dangerous pawn, but White has no piece to
    // catch it with: the king's catch is not tried.
    LateRun run("k7/8/8/8/8/4p3/7P/4K3 w - - 0 1", "e1e2");
    run.facts.nPawnCatchMode = 1;
    const Scores plain = run.Apply();
    run.p.aDangerousBlackPawns.Add(uint8_t(Sq("e3")));
    EXPECT_EQ(run.Apply(), plain);
}

TEST(EndgameLateRules, RookFilePatterns) {
    struct Case {
        const char* what;
        const char* fen;
        const char* move;
        Scores expected;
    };
    // The middle file is d; the rook's square d1.
    const Case cases[] = {
        // King to the second rank, black king on the fourth: +5; item 4 adds
        // 4 x 2 files.
        {"king back with the black king on the fourth", "8/8/8/8/7k/5K2/8/3R4 w - - 0 1", "f3f2", {5, 8}},
        // King onto the middle file two ranks below the black king beside it,
        // no rook on d1: -12, and -2 for the file; 4 x 1 file.
        {"king onto the middle file below the black king",
         "8/8/8/2k5/8/4K3/8/R7 w - - 0 1",
         "e3d3",
         {-14, 4}},
        // From d5 with the rook on d1, the king steps two ranks below the
        // black king on d8: -5.
        {"king under the black king on the middle file", "3k4/8/8/3K4/8/8/8/3R4 w - - 0 1", "d5d6", {-5, 0}},
        // From d4 straight down to d3 with the black king on d6: -5 + 2 + 4,
        // and +1 for the step down.
        {"king straight down", "8/8/3k4/8/3K4/8/8/3R4 w - - 0 1", "d4d3", {2, 0}},
        // From d4 to e3 under the black king on e6: -5 + 2, then +1.
        {"king onto the black king's file", "8/8/4k3/8/3K4/8/8/3R4 w - - 0 1", "d4e3", {-2, 0}},
        // The rook comes to d1 with the black king on the white king's file
        // two ranks above it: -3.
        {"rook to the middle file under the kings' file", "8/8/8/5k2/8/5K2/8/R7 w - - 0 1", "a1d1", {-3, 0}},
        // The rook comes to d1 with both kings on the middle file: +1 while a
        // black pawn can still move, else -5; then -2 with no rook on d1
        // before and -2 with the black king on the white king's file.
        {"rook home, a black pawn can move", "8/8/8/3k3p/8/3K4/8/R7 w - - 0 1", "a1d1", {-3, 0}},
        {"rook home, every black pawn stuck", "8/8/8/3k3p/7P/3K4/8/R7 w - - 0 1", "a1d1", {-9, 0}},
    };
    for (const Case& c : cases) {
        LateRun run(c.fen, c.move);
        run.p.chRookMiddleFile = 3;
        EXPECT_EQ(run.Apply(), c.expected) << c.what;
        run.p.chRookMiddleFile = 0; // no middle file: nothing
        EXPECT_EQ(run.Apply(), Scores(0, 0)) << c.what;
    }
}

TEST(EndgameLateRules, HangingWhitePiece) {
    LateRun safe("k7/8/8/8/8/8/8/4K2N w - - 0 1", "h1g3");
    EXPECT_EQ(safe.Apply().first, 0);
    LateRun hanging("8/8/8/8/8/5k2/8/4K2N w - - 0 1", "h1g3");
    EXPECT_EQ(hanging.Apply().first, 5);
}

TEST(EndgameLateRules, SweepingRookKingTakesBetweenTwoPawns) {
    struct Case {
        const char* what;
        const char* fen;
        int expected; // the coarse change the heuristic makes
    };
    const Case cases[] = {
        {"pawns above and below, unguarded", "7k/8/8/4p3/4p3/3Kp3/8/R7 w - - 0 1", 3},
        {"the black king guards the pawn above", "8/8/4k3/4p3/4p3/3Kp3/8/R7 w - - 0 1", 0},
        {"no pawn below", "7k/8/8/4p3/4p3/3K4/8/R7 w - - 0 1", 0},
    };
    for (const Case& c : cases) {
        LateRun run(c.fen, "d3e4");
        const Scores off = run.Apply();
        run.node->m_nHeuristics |= SH_SWEEPINGWHITEROOK;
        EXPECT_EQ(run.Apply().first - off.first, c.expected) << c.what;
    }
}

TEST(EndgameLateRules, KingBesideAPawnPair) {
    struct Case {
        const char* what;
        const char* fen;
        const char* move;
        int expected;
    };
    const Case cases[] = {
        // Kd3-e4 beside d4 with f3 below: the rook holds f1.
        {"the rook holds the file below", "7k/8/8/8/3p4/3K1p2/8/R7 w - - 0 1", "d3e4", 1},
        {"nothing holds the file below", "R7/7k/8/8/3p4/3K1p2/8/8 w - - 0 1", "d3e4", 0},
        {"Black guards the pawn left behind", "7k/8/8/2p5/3p4/3K1p2/8/R7 w - - 0 1", "d3e4", 0},
        {"a step along the file", "7k/8/8/8/3p4/3K1p2/8/R7 w - - 0 1", "d3d2", 0},
    };
    for (const Case& c : cases) {
        LateRun run(c.fen, c.move);
        EXPECT_EQ(run.Apply().first, c.expected) << c.what;
    }
}

} // namespace

}  // namespace search_ordering_endgame_endgame_late_rules_test
