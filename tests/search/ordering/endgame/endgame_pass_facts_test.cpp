// The endgame pass's facts about pawns and promotion, asked of positions
// set up from FEN with the path's facts given by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chess/board/board.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "search/probes/endgame_board_tests.h"
#include "support/search_fixture.h"

namespace search_ordering_endgame_endgame_pass_facts_test {

namespace {

int Square(const char* name) {
    return (name[1] - '1') * 8 + (name[0] - 'a');
}

struct TFactsRun {
    TSearchFixture f;
    WhiteMoveSortFacts facts;
    TEndgamePathFacts e;
    TEndgamePassFacts p;
    TChessboard* node = nullptr;

    explicit TFactsRun(const char* fen) {
        node = &f.SetRoot(fen, 9, 1);
        const uint8_t* n = node->m_aPieceCounts;
        facts.nWhitePieces = uint8_t(n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN]);
        facts.nBlackPieces = uint8_t(n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN]);
        facts.nLockedPosition = 0;
    }
    // Runs the facts and checks that the node comes back unchanged.
    void Collect() {
        const TChessboard before = *node;
        CollectEndgamePassFacts(*node, nullptr, 0, facts, e, p);
        EXPECT_EQ(std::memcmp(&before, node, sizeof(TChessboard)), 0);
    }
};

// The free white pawn: its square split, and on the seventh rank the fight
// for its promotion square, judged with the pawn lifted.
TEST(EndgamePassFacts, FreePawn) {
    struct Case {
        const char* what;
        const char* fen;
        const char* pawn; // "" none
        int rank, file;
        bool contested, guarded, pawnGuarded, pawnAttacked, blocked;
        const char* attacker;
    } cases[] = {
        {"no free pawn", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", "", -1, -1, false, false, false, false, false, ""},
        // The rook reaches d8 only through the lifted pawn's square; the king guards both squares.
        {"seventh rank, guarded", "8/3PK3/8/7k/8/8/8/3r4 w - - 0 1", "d7", 6, 3, true, true, true, true, false, "d1"},
        {"seventh rank, unguarded", "8/3P4/8/7k/8/K7/8/3r4 w - - 0 1", "d7", 6, 3, true, false, false, true, false,
         "d1"},
        // Below the seventh rank the promotion square is not asked about.
        {"sixth rank", "8/8/3P4/7k/8/K7/8/3r4 w - - 0 1", "d6", 5, 3, false, false, false, true, false, ""},
        {"blocked by a white man", "8/3N4/3P4/7k/8/K7/8/8 w - - 0 1", "d6", 5, 3, false, false, false, false, true,
         ""},
    };
    for (const Case& c : cases) {
        TFactsRun run(c.fen);
        run.e.chFreeWhitePawn = *c.pawn ? uint8_t(Square(c.pawn)) : 0xFF;
        run.Collect();
        const TEndgamePassFacts& p = run.p;
        EXPECT_EQ(p.chFreePawnRank, c.rank) << c.what;
        EXPECT_EQ(p.chFreePawnFile, c.file) << c.what;
        EXPECT_EQ(p.bPromotionSquareContested, c.contested) << c.what;
        if (c.contested) {
            EXPECT_EQ(p.chPromotionSquareAttacker, Square(c.attacker)) << c.what;
            EXPECT_EQ(p.bPromotionSquareGuarded, c.guarded) << c.what;
        }
        if (*c.pawn) {
            EXPECT_EQ(p.bFreePawnGuarded, c.pawnGuarded) << c.what;
            EXPECT_EQ(p.bFreePawnAttacked, c.pawnAttacked) << c.what;
            EXPECT_EQ(p.bFreePawnBlocked, c.blocked) << c.what;
        } else {
            EXPECT_FALSE(p.bOtherPawnMoves) << c.what;
        }
    }
}

// The black king is lonely with at most one of its men next to it, and only
// against at most two white minor pieces while Black has a piece.
TEST(EndgamePassFacts, BlackKingLonely) {
    struct Case {
        const char* what;
        const char* fen;
        bool lonely;
    } cases[] = {
        {"a white rook, three men next to the king", "1n6/pkp5/8/8/8/8/8/R6K w - - 0 1", false},
        {"a bishop, one man next to the king", "8/1k6/2n5/8/8/8/8/B6K w - - 0 1", true},
        {"a bishop, two men next to the king", "8/1kp5/2n5/8/8/8/8/B6K w - - 0 1", false},
        {"a bishop, Black without a piece", "8/1kp5/8/8/8/8/8/B6K w - - 0 1", false},
        {"three white minor pieces", "8/1k6/2n5/8/8/8/8/BBN4K w - - 0 1", false},
    };
    for (const Case& c : cases) {
        TFactsRun run(c.fen);
        run.Collect();
        EXPECT_EQ(run.p.bBlackKingLonely, c.lonely) << c.what;
    }
}

// White's single rook takes the undefended a3 pawn at once; the h5 pawn
// has a white pawn below it, so it is not among the dangerous ones and its
// entry stays 0 though the rook reaches it too.
TEST(EndgamePassFacts, CatchablePawnsOnlyForTheDangerousOnes) {
    TFactsRun run("4k3/8/8/R6p/8/p7/7P/4K3 w - - 0 1");
    run.Collect();
    const TEndgamePassFacts& p = run.p;
    EXPECT_TRUE(p.aDangerousBlackPawns.Contains(uint8_t(Square("a3"))));
    EXPECT_FALSE(p.aDangerousBlackPawns.Contains(uint8_t(Square("h5"))));
    EXPECT_EQ(p.aCatchablePawns[Square("a3")], 1);
    for (int s = 0; s < 64; ++s) {
        if (s != Square("a3")) EXPECT_EQ(p.aCatchablePawns[s], 0) << s;
    }
    // Two white pieces: nothing is catchable by a single piece.
    TFactsRun two("4k3/8/8/R6p/8/p7/7P/3BK3 w - - 0 1");
    two.Collect();
    EXPECT_EQ(two.p.aCatchablePawns[Square("a3")], 0);
}

// The running black pawns are the passing ones followed by the failing ones
// not yet listed.
TEST(EndgamePassFacts, RunningPawnsAndThePawnEnding) {
    TFactsRun run("4k3/8/8/8/8/p1p5/8/4K3 w - - 0 1");
    run.e.aBlackPawnsPassing.Clear();
    run.e.aBlackPawnsPassing.Add(uint8_t(Square("a3")));
    run.e.aBlackPawnsFailing.Clear();
    run.e.aBlackPawnsFailing.Add(uint8_t(Square("c3")));
    run.e.aBlackPawnsFailing.Add(uint8_t(Square("a3")));
    run.Collect();
    const TEndgamePassFacts& p = run.p;
    ASSERT_EQ(p.aRunningBlackPawns.Count(), 2);
    EXPECT_EQ(p.aRunningBlackPawns[0], Square("a3"));
    EXPECT_EQ(p.aRunningBlackPawns[1], Square("c3"));
    EXPECT_TRUE(p.bPawnEnding);
    EXPECT_FALSE(p.bRookPatternFound);
    // Not a locked position: the king-route lists and maps stay empty.
    EXPECT_EQ(p.aStoppableBlackPawns.Count() + p.aFreeRunningBlackPawns.Count() + p.aGuardedPawnColumns.Count(), 0);
    for (int s = 0; s < 64; ++s) {
        EXPECT_FALSE(p.mapKingRouteFirstStep.Contains(uint8_t(s)));
        EXPECT_FALSE(p.mapKingRouteFirstStep2.Contains(uint8_t(s)));
    }
}

// The promotion race: won outright when the path found an unstoppable
// promotion; with a lone queen, won when the black minor piece's absence
// would let the pawn through.
TEST(EndgamePassFacts, PromotionRace) {
    {
        TFactsRun run("7k/8/8/8/8/8/8/K7 w - - 0 1");
        run.Collect();
        EXPECT_FALSE(run.p.bPromotionRace);
        EXPECT_FALSE(run.p.bPromotionRaceOrBishop);
        TFactsRun given("7k/8/8/8/8/8/8/K7 w - - 0 1");
        given.e.bUnstoppablePromotion = true;
        given.Collect();
        EXPECT_TRUE(given.p.bPromotionRace);
        EXPECT_TRUE(given.p.bPromotionRaceOrBishop);
    }
    // The d7 knight guards b8 against the b7 pawn.
    for (int8_t loneQueenMode : {int8_t(0), int8_t(1)}) {
        TFactsRun run("7k/1P1n4/8/8/8/8/8/K7 w - - 0 1");
        run.facts.nLoneQueenMode = loneQueenMode;
        run.e.chBlackMinorSquare = int8_t(Square("d7"));
        run.Collect();
        EXPECT_FALSE(run.p.bPromotionRace);
        EXPECT_EQ(run.p.bPromotionRaceOrBishop, loneQueenMode != 0);
    }
}

// Two black pawns, one next to the white king and one in the rook's reach:
// the catch of both is raised only under the pawn-catch mode.
TEST(EndgamePassFacts, TwoPawnCatchRaisedUnderThePawnCatchMode) {
    for (int8_t mode : {int8_t(0), int8_t(1)}) {
        TFactsRun run("7k/8/p7/8/2pK4/8/8/R7 w - - 0 1");
        run.facts.nPawnCatchMode = mode;
        run.facts.bTwoPawnCatch = 0;
        run.Collect();
        EXPECT_EQ(run.facts.bTwoPawnCatch, uint32_t(mode)) << int(mode);
    }
}

TEST(FindFirstWhiteFigure, FirstBishopRookQueenOrKnightFromA1) {
    const std::pair<const char*, int> cases[] = {
        {"4k3/8/8/8/8/8/PPPP4/4K2N w - - 0 1", Square("h1")},
        {"4k3/8/8/8/1q6/2B5/8/4K2N w - - 0 1", Square("h1")},
        {"4k3/8/8/8/8/Q7/8/4K3 w - - 0 1", Square("a3")},
        {"4k3/8/8/8/8/8/PPPP4/4K3 w - - 0 1", NO_SQUARE},
    };
    for (const auto& [fen, square] : cases) {
        TSearchFixture f;
        EXPECT_EQ(FindFirstWhiteFigure(f.SetRoot(fen, 3, 1)), square) << fen;
    }
}

} // namespace

}  // namespace search_ordering_endgame_endgame_pass_facts_test
