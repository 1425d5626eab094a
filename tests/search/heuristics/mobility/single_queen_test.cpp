#include "search/heuristics/mobility/single_queen.h"

#include <gtest/gtest.h>

#include "chess/movegen/drivers.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_heuristics_mobility_single_queen_test {

namespace {

uint32_t Packed(std::initializer_list<const char*> squares) {
    uint32_t v = 255;
    for (const char* s : squares)
        v = v * 256 + uint32_t(Sq(s));
    return v;
}

TEST(SingleQueenMateSquares, OpenBoardHasNone) {
    EXPECT_EQ(FindSingleQueenMateSquares(BoardWithPieces("Ke4 ke6")), kNoSingleQueenSquares);
}

// With black pawns on a7 and b7 the queen mates on a8 from c8 and on b8
// from d8; the corner comes last.
TEST(SingleQueenMateSquares, CornerAfterTheOthers) {
    const TChessboard b = BoardWithPieces("Ke4 ke6 pa7 pb7");
    EXPECT_TRUE(IsSingleQueenMateSquare(b, 0, 7));
    EXPECT_TRUE(IsSingleQueenMateSquare(b, 1, 7));
    EXPECT_FALSE(IsSingleQueenMateSquare(b, 2, 7));
    EXPECT_EQ(FindSingleQueenMateSquares(b), Packed({"b8", "a8"}));
    // With a7 alone only the corner is left: one square s packs as 255 x 256 + s.
    EXPECT_EQ(FindSingleQueenMateSquares(BoardWithPieces("Ke4 ke6 pa7")), 255u * 256 + uint32_t(Sq("a8")));
}

// Eight squares qualify; four are kept, equals in the order a1, a2 .. h8, so
// a position always gives the same list.
TEST(SingleQueenMateSquares, AtMostFourInAFixedOrder) {
    const TChessboard b = BoardWithPieces("Ke4 ke6 pa7 pb7 pg7 ph7 pa2 pb2 pg2 ph2");
    const uint32_t packed = FindSingleQueenMateSquares(b);
    EXPECT_EQ(packed,
              uint32_t(Sq("b1")) << 24 | uint32_t(Sq("b8")) << 16 | uint32_t(Sq("g1")) << 8 | Sq("g8"));
    EXPECT_EQ(FindSingleQueenMateSquares(b), packed);
    EXPECT_FALSE(IsAnySingleQueenSquareFarFromWhiteKing(BoardWithPieces("Kb2 ke6"), Packed({"b1", "c3"})));
    EXPECT_TRUE(IsAnySingleQueenSquareFarFromWhiteKing(BoardWithPieces("Kb2 ke6"), Packed({"b1", "e4"})));
}

TEST(SingleQueenPattern, PiecesUnderDefendedBlackPawns) {
    // The white king and rook stand under black pawns that knights defend.
    const TChessboard held = BoardWithPieces("Kh2 Qd1 Ra4 ka8 pa5 ph3 nb7 ng1");
    EXPECT_TRUE(IsSingleQueenMatePattern(held));
    // Defended only by the black king: not held.
    EXPECT_FALSE(IsSingleQueenMatePattern(BoardWithPieces("Kh2 Qd1 Ra4 kb6 pa5 ph3 ng1")));
    // A piece above the sixth rank is never under a pawn.
    EXPECT_FALSE(IsSingleQueenMatePattern(BoardWithPieces("Kh2 Qd1 Rb7 ka1 pb8 ph3 ng1")));
}

TEST(SingleQueenPattern, BlockadeListsLeaveOutTheQueenAndTheBlackKing) {
    const TChessboard b = BoardWithPieces("Kh2 Qd1 Ra4 ka8 pa5 ph3 nb7 ng1");
    SquareList64 fixed{}, held{};
    SplitPiecesForBlockade(b, fixed, held);
    EXPECT_FALSE(fixed.Contains(uint8_t(Sq("d1"))));
    EXPECT_FALSE(fixed.Contains(uint8_t(Sq("a8"))));
    for (const char* s : {"g1", "h2", "h3", "a4", "b7"})
        EXPECT_TRUE(fixed.Contains(uint8_t(Sq(s)))) << s;
    EXPECT_FALSE(fixed.Contains(uint8_t(Sq("a5")))); // a2 and a3 are open below it
    EXPECT_EQ(fixed.Count(), 5);
    EXPECT_EQ(held.Count(), 0); // h3 is defended by the knight
    SplitPiecesForBlockade(BoardWithPieces("Kh2 Qd1 ka8 ph3"), fixed, held);
    EXPECT_TRUE(held.Contains(uint8_t(Sq("h3"))));
    EXPECT_EQ(FindSingleQueenMateSquares(b), FindSingleQueenMateSquares(b));
}

TEST(SingleQueenFilters, BlackPieceMoveDropsTheLine) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/1K6/8/8/8/8/4Q2n w - - 0 1", 9);
    TChessboard& black = f.Play(root, "e1e2");
    TMove moves[256];
    const int count = GenerateBlackReplies(black, moves);
    ASSERT_GT(count, 0);
    EXPECT_EQ(FilterSingleQueenBlackMoves(black, count, moves, uint8_t(Sq("a7"))), 0xFFFF);
    // Without the knight the king's moves are kept, the one farthest from
    // the target first.
    TChessboard& root2 = f.SetRoot("k7/8/1K6/8/8/8/8/4Q3 w - - 0 1", 9);
    TChessboard& black2 = f.Play(root2, "e1e2");
    const int kingMoves = GenerateBlackReplies(black2, moves);
    const uint16_t kept = FilterSingleQueenBlackMoves(black2, kingMoves, moves, uint8_t(Sq("a7")));
    ASSERT_EQ(kept, 1); // b8: a7 and b7 are covered by the king on b6
    EXPECT_EQ(moves[0].to, Sq("b8"));
}

TEST(SingleQueenFilters, WhiteMovesTowardsTheTarget) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/1K6/8/8/8/8/4Q3 w - - 0 1", 9);
    TMove moves[256];
    const int count = GenerateWhiteSearchMoves(root, moves);
    // The black king on the target a8 with a mate in one at hand.
    EXPECT_TRUE(ScoreSingleQueenWhiteMoves(root, count, moves, uint8_t(Sq("a8"))));
    EXPECT_FALSE(ScoreSingleQueenWhiteMoves(root, count, moves, uint8_t(Sq("h1"))));
    for (int i = 1; i < count; ++i)
        EXPECT_LE(moves[i - 1].SignedScore(), moves[i].SignedScore());
}

} // namespace

}  // namespace search_heuristics_mobility_single_queen_test
