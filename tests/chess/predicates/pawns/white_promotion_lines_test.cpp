#include <gtest/gtest.h>

#include <string>

#include "chess/board/search_data.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "search/defence/promotion_tests.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace chess_predicates_pawns_white_promotion_lines_test {

namespace {

bool Lines(const std::string& fen, int plies) {
    TStandaloneBoard b;
    SetRootFromFEN(b, fen, plies);
    return TestWhitePromotionLines(b);
}

TEST(TestWhitePromotionLines, BlackWithoutMovesGivesNothing) {
    EXPECT_FALSE(Lines("k7/P7/1K6/8/8/8/8/8 b - - 0 1", 10)); // stalemate
}

TEST(TestWhitePromotionLines, TwoPawnsForceThePromotionAgainstOneDefender) {
    // e7xd8: the rook a8 takes back, c7xd8 promotes; a second defender spoils it.
    EXPECT_TRUE(Lines("r2r4/2P1P3/8/7k/8/8/8/7K w - - 0 1", 9));
    EXPECT_FALSE(Lines("r2r4/2P1Pn2/8/7k/8/8/8/7K w - - 0 1", 9));
}

TEST(TestWhitePromotionLines, PromotionSquareNextToTheKingNeedsCover) {
    EXPECT_FALSE(Lines("8/4Pk2/8/8/8/8/8/K7 w - - 0 1", 9));
    EXPECT_TRUE(Lines("8/4Pk2/8/8/8/8/8/K3R3 w - - 0 1", 9)); // the rook covers e8
}

TEST(TestWhitePromotionLines, PawnPinnedOnADiagonalMayNotPush) {
    EXPECT_TRUE(Lines("k4b1r/4P3/8/8/8/8/8/K7 w - - 0 1", 9));
    EXPECT_FALSE(Lines("k4b1r/4P3/8/2K5/8/8/8/8 w - - 0 1", 9)); // the bishop pins it to c5
}

TEST(TestWhitePromotionLines, SixthRankPlanNeedsMoreThanOnePly) {
    // c6-c7 and c8: nothing can stop it, but with one ply left it is not tried.
    EXPECT_TRUE(Lines("7k/8/2P5/8/8/8/8/K7 w - - 0 1", 3));
    EXPECT_FALSE(Lines("7k/8/2P5/8/8/8/8/K7 w - - 0 1", 1));
}

TEST(TestWhitePromotionLines, ShieldedAdvanceNeedsTheTwoSquaresAheadEmpty) {
    // The black king b8 beside the path, the rook h7 covering c7 and the
    // bishop a6 covering c8: c6-c7-c8 goes through, unless a man stands on c7.
    EXPECT_TRUE(Lines("1k6/7R/B1P5/8/8/8/8/K7 w - - 0 1", 3));
    EXPECT_FALSE(Lines("1k6/2n4R/B1P5/8/8/8/8/K7 w - - 0 1", 3)); // a black knight blocks
    EXPECT_FALSE(Lines("1k6/2N4R/B1P5/8/8/8/8/K7 w - - 0 1", 3)); // so does a white one
}

TEST(TestWhitePromotionLines, SixthRankPlanFailsWhenAPieceCanComeToGuardThePromotionSquare) {
    // c6-c7: no black man attacks c8, none can step onto it, but Ne4-d6
    // would guard it.
    EXPECT_FALSE(Lines("7k/8/2P5/8/4n3/8/8/K7 w - - 0 1", 3));
    EXPECT_TRUE(Lines("7k/8/2P5/8/7n/8/8/K7 w - - 0 1", 3)); // from h4 the knight comes too late
}

TEST(TestWhitePromotionLines, EveryReplyRefusedGivesNothing) {
    // The knight a7 is pinned and the king's steps are covered: each generated
    // reply is refused by the move-maker.
    EXPECT_FALSE(Lines("k7/n2N4/1K6/8/8/8/7P/R7 b - - 0 1", 10));
    EXPECT_FALSE(Lines("k7/n2N4/1K6/8/8/8/7P/R7 b - - 0 1", 4));
}

TEST(TestWhitePromotionLines, LeavesTheNodeAsItWas) {
    const std::pair<const char*, int> cases[] = {
        {"r2r4/2P1P3/8/7k/8/8/8/7K w - - 0 1", 9}, {"r2r4/2P1Pn2/8/7k/8/8/8/7K w - - 0 1", 9},
        {"k4b1r/4P3/8/2K5/8/8/8/8 w - - 0 1", 9},  {"7k/8/2P5/8/8/8/8/K7 w - - 0 1", 3},
        {"7k/8/2P5/8/8/8/8/K7 w - - 0 1", 1},      {"k7/n2N4/1K6/8/8/8/7P/R7 b - - 0 1", 10},
        {"7k/8/2P5/8/8/8/r7/K7 b - - 0 1", 4},
    };
    for (const auto& [fen, plies] : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, fen, plies);
        const TNodeSnapshot before(b);
        TestWhitePromotionLines(b);
        EXPECT_EQ(before.Differences(b), "") << fen;
    }
}

TEST(CountBlackPawnsOnSecondRank, CountsOnlyTheSecondRank) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 pb2 pc2 pd3 kh8");
    EXPECT_EQ(CountBlackPawnsOnSecondRank(b), 2);
}

TEST(HasSecureWhitePromotion, SeventhRankPawnsOnly) {
    struct Case {
        const char* fen;
        bool expected;
        const char* why;
    };
    const Case cases[] = {
        {"k7/6P1/8/8/8/8/8/K7 w - - 0 1", true, "g7-g8 out of Black's reach"},
        {"4rnb1/4P1P1/8/k7/8/8/8/4K3 w - - 0 1", true, "f8 held once: the pinned e7 takes, g7 takes back"},
        {"6r1/5P2/8/8/8/8/8/k5K1 w - - 0 1", true, "single check from g8: f7xg8"},
        {"6r1/5P2/8/8/8/5n2/8/k5K1 w - - 0 1", false, "double check"},
        {"r7/5PP1/8/8/8/8/8/k6K w - - 0 1", false, "pushes onto guarded squares get no second chance"},
        {"k7/8/6P1/8/8/8/8/K7 w - - 0 1", false, "a sixth-rank pawn is not asked"},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        const TNodeSnapshot before(b);
        EXPECT_EQ(HasSecureWhitePromotion(b), c.expected) << c.why;
        EXPECT_EQ(before.Differences(b), "") << c.why;
    }
}

} // namespace

}  // namespace chess_predicates_pawns_white_promotion_lines_test
