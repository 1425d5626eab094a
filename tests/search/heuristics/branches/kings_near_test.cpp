#include "search/heuristics/branches/kings_near.h"

#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace search_heuristics_branches_kings_near_test {

namespace {

TBranchVerdict RunOn(TChessboard& node) {
    bool undecided = false;
    const TNodeSnapshot before(node);
    const TBranchVerdict verdict = RunKingsNearBranch(node, nullptr, undecided);
    EXPECT_FALSE(undecided);
    EXPECT_EQ(before.Differences(node), "");
    return verdict;
}

struct NearCase {
    const char* fen;
    int plies;
    int extraMoves;
    TBranchVerdict expected;
    const char* why;
};

TEST(KingsNear, DistanceAgainstTheMovesLeft) {
    using V = TBranchVerdict;
    const NearCase cases[] = {
        // White has 4 moves in 7 plies: the kings may stand 5 apart.
        {"8/8/5k2/8/8/8/8/K6R w - - 0 1", 7, 0, V::HandOn, "distance 5"},
        {"8/6k1/8/8/8/8/8/K6R w - - 0 1", 7, 0, V::Cut, "distance 6, the king has flights"},
        {"8/6k1/8/8/8/8/8/K6R w - - 0 1", 7, 1, V::HandOn, "distance 6 with an extra move"},
        {"8/6k1/8/8/8/8/8/K6R w - - 0 1", 9, 0, V::HandOn, "distance 6 with 9 plies"},
        // Queen and knight are never tested; a lone queen only without a pawn to promote.
        {"8/6k1/8/8/8/8/8/KQN5 w - - 0 1", 7, 0, V::HandOn, "queen and knight"},
        {"8/1P4k1/8/8/8/8/8/KQ6 w - - 0 1", 7, 0, V::HandOn, "lone queen, b7 promotes"},
        {"8/6k1/1P6/8/8/8/8/KQ6 w - - 0 1", 7, 0, V::Cut, "lone queen, b6 cannot promote yet"},
        // Queen against a lone rook: a cornered king with the rook beside it goes on.
        {"kr6/8/8/8/8/8/8/3Q3K w - - 0 1", 7, 0, V::HandOn, "corner, rook beside"},
        {"k7/8/8/4r3/8/8/8/3Q3K w - - 0 1", 7, 0, V::Cut, "corner, rook away, no mate"},
        {"1kr5/8/8/8/8/8/8/3Q3K w - - 0 1", 7, 0, V::Cut, "edge, no mate in one"},
        {"1kr5/8/1K6/8/8/8/8/3Q4 w - - 0 1", 7, 0, V::HandOn, "kings close"},
        // A cornered king with a mate in one is accepted.
        {"k7/8/8/8/8/2R5/8/1R5K w - - 0 1", 7, 0, V::Accept, "Ra3 mates"},
    };
    for (const NearCase& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, c.plies);
        b.m_pSearchData->m_shAdditionalMoves = int16_t(c.extraMoves);
        EXPECT_EQ(RunOn(b), c.expected) << c.why;
    }
}

TEST(KingsNear, WhitePromotionSwitchesTheBranchOff) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/1P6/8/8/8/8/8/K7 w - - 0 1", 9);
    MadeMove white = PlayWhite(root, Mv("b7", "b8", PROMO_QUEEN));
    ASSERT_GT(white.result, 0);
    MadeMove black = PlayBlack(*white.node, Mv("h8", "h7"));
    ASSERT_GT(black.result, 0);
    EXPECT_EQ(RunOn(*black.node), TBranchVerdict::HandOn);

    TStandaloneBoard quiet;
    SetRootFromFEN(quiet, "7k/1P6/8/8/8/8/8/K7 w - - 0 1", 9);
    white = PlayWhite(quiet, Mv("a1", "a2"));
    ASSERT_GT(white.result, 0);
    black = PlayBlack(*white.node, Mv("h8", "g7"));
    ASSERT_GT(black.result, 0);
    EXPECT_EQ(RunOn(*black.node), TBranchVerdict::Cut);
}

TEST(KingsNear, PawnRaceWithTwoOfficers) {
    struct {
        const char* fen;
        int plies;
        bool won, winning;
    } cases[] = {
        {"7k/8/4P3/8/8/8/R7/KB6 w - - 0 1", 3, true, true},    // e6 needs two moves
        {"7k/8/4P3/8/8/8/R7/KB6 w - - 0 1", 1, false, false},  // one move left
        {"7k/8/4P3/8/8/8/8/KB6 w - - 0 1", 3, false, false},   // one officer only
        {"7k/3p4/4P3/8/8/8/R7/KB6 w - - 0 1", 3, false, true}, // exd7 leaves the bare king
        {"7k/8/p3P3/8/8/8/R7/KB6 w - - 0 1", 3, false, false}, // Rxa6 costs the move e6 needs
        {"7k/8/p3P3/8/8/8/R7/KB6 w - - 0 1", 5, false, true},
        {"7k/3p4/4P3/8/8/8/R7/KB5n w - - 0 1", 5, false, false}, // Black has two men
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, c.plies);
        EXPECT_EQ(IsWhitePawnRaceWon(b), c.won) << c.fen << " " << c.plies;
        const TNodeSnapshot before(b);
        EXPECT_EQ(IsWhitePawnRaceWinning(b), c.winning) << c.fen << " " << c.plies;
        EXPECT_EQ(before.Differences(b), "");
    }
}

TEST(KingsNear, RunsInThePositionTestUnderItsBit) {
    TStandaloneBoard far;
    SetRootFromFEN(far, "8/6k1/8/8/8/8/8/K6R w - - 0 1", 7);
    far.m_nHeuristics = SH_AREKINGSNEAR;
    EXPECT_EQ(TestSpecialHeuristics(far, nullptr), SHTEST_DOUBTFUL);
    far.m_nHeuristics = 0;
    EXPECT_NE(TestSpecialHeuristics(far, nullptr), SHTEST_DOUBTFUL);
}

} // namespace

}  // namespace search_heuristics_branches_kings_near_test
