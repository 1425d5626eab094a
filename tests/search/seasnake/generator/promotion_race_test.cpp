#include "search/seasnake/generator/promotion_race.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_seasnake_generator_promotion_race_test {

namespace {

TEST(QueenPromotionRace, BlackLevelEndsAndRaces) {
    const struct {
        const char* fen;
        int plies;
        bool expected;
    } cases[] = {
        {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 10, true},    // no legal reply, in check: mate
        {"k7/8/1QK5/8/8/8/8/8 b - - 0 1", 10, false},    // no legal reply, not in check: stalemate
        {"7k/6Q1/8/5K2/8/8/8/8 b - - 0 1", 10, false},   // the only reply Kxg7 leaves White no win
        {"7k/8/1P6/8/8/8/8/K7 b - - 0 1", 10, true},     // b7 and b8=Q outrun the king
        {"7k/8/1P6/8/8/8/8/K7 b - - 0 1", 2, false},     // ... but not with one White turn
        {"8/2k5/1P6/8/8/8/8/K7 b - - 0 1", 10, false},   // the king takes the pawn
        {"8/8/1P6/8/8/8/r7/K1k5 b - - 0 1", 10, false},  // the rook gets to the b-file
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, c.plies);
        EXPECT_EQ(AllBlackMovesMeetQueenPromotion(b), c.expected) << c.fen << " plies " << c.plies;
    }
}

TEST(QueenPromotionRace, OneColourPlayNullMoveIsAReply) {
    // Stalemate, but under one-colour play the black king may pass, and
    // White (moving to light squares only) mates by Qb7.
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/8/1QK5/8/8/8/8/8 b - - 0 1", 10);
    EXPECT_FALSE(AllBlackMovesMeetQueenPromotion(b));
    b.m_nColorPlay = 1;
    EXPECT_TRUE(AllBlackMovesMeetQueenPromotion(b));
}

TEST(QueenPromotionRace, WhiteLevelDepth) {
    // a7 then a8=Q wins in two White moves: it needs three plies at the first
    // White level, and no White level descends with one ply or at the fourth turn.
    const char* fen = "8/8/P7/8/8/7k/8/7K w - - 0 1";
    TStandaloneBoard b;
    SetRootFromFEN(b, fen, 3);
    EXPECT_TRUE(HasSafeQueenPromotion<1>(b));
    EXPECT_TRUE(HasSafeQueenPromotion<3>(b));
    EXPECT_FALSE(HasSafeQueenPromotion<4>(b));
    SetRootFromFEN(b, fen, 1);
    EXPECT_FALSE(HasSafeQueenPromotion<1>(b));
    // One step from the last rank the terminal level holds.
    SetRootFromFEN(b, "8/P7/8/8/8/7k/8/7K w - - 0 1", 1);
    EXPECT_TRUE(HasSafeQueenPromotion<4>(b));
    // A mate in one holds at once, also at the terminal level.
    SetRootFromFEN(b, "k7/8/1K6/8/8/8/8/7R w - - 0 1", 1);
    EXPECT_TRUE(HasSafeQueenPromotion<4>(b));
}

TEST(QueenPromotionRace, TerminalLevelNeedsAnUntakeableQueen) {
    // axb8 lands next to the unguarded king and a8 is taken by the rook.
    TStandaloneBoard b;
    SetRootFromFEN(b, "1rk5/P7/8/8/8/8/8/7K w - - 0 1", 1);
    EXPECT_FALSE(HasSafeQueenPromotion<4>(b));
    // A white rook behind guards b8.
    SetRootFromFEN(b, "1rk5/P7/8/8/8/8/8/1R5K w - - 0 1", 1);
    EXPECT_TRUE(HasSafeQueenPromotion<4>(b));
}

TEST(QueenPromotionRace, NewPieceSafety) {
    const struct {
        const char* fen;
        const char* square;
        bool expected;
    } cases[] = {
        {"1Qk5/8/8/8/8/8/8/K7 b - - 0 1", "b8", false},   // checks, next to the king, undefended
        {"1Qk5/K7/8/8/8/8/8/8 b - - 0 1", "b8", true},    // defended
        {"1Qk5/K7/8/8/8/8/8/1r6 b - - 0 1", "b8", false}, // defended, but the rook takes
        {"1Qk4R/K7/8/8/8/8/8/1r6 b - - 0 1", "b8", true}, // double check: only the king counts
        {"1Qk5/8/B7/8/8/8/7K/1r6 b - - 0 1", "b8", false}, // double check, undefended: the king takes
        {"4Q3/8/8/8/2k5/8/8/K7 b - - 0 1", "e8", true},   // far from the king, no taker
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 10);
        EXPECT_EQ(IsNewWhitePieceSafe(b, Sq(c.square)), c.expected) << c.fen;
    }
    TStandaloneBoard b;
    SetRootFromFEN(b, "4Q3/8/8/8/2k5/8/8/K7 b - - 0 1", 10);
    EXPECT_FALSE(IsNewWhitePieceSafe(b, 64)); // no square
}

} // namespace

}  // namespace search_seasnake_generator_promotion_race_test
