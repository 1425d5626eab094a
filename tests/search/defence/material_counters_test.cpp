// Material sums, finders and square counters of the reply ordering.
#include <gtest/gtest.h>

#include "search/analysers/candidate/root_preanalysis.h"
#include "search/defence/material_counters.h"
#include "support/board_builder.h"

namespace search_defence_material_counters_test {

namespace {

TEST(MaterialCounters, MaterialLeavesPawnsAndKingsOut) {
    const TChessboard b = BoardWithPieces("Ke1 Qd1 Ra1 Bc1 Nb1 Pa2 ke8 rh8 nb8 ph7 pg7");
    EXPECT_EQ(GetWhiteMaterial(b), 20);
    EXPECT_EQ(GetBlackMaterial(b), 8);
}

TEST(MaterialCounters, QueenOrRookSquare) {
    // Two queens leave the slots incomplete: the board scan finds the lower one.
    EXPECT_EQ(GetWhiteQueenOrRookSquare(BoardWithPieces("Ke1 Qh5 Qc2 Rh1 ke8")), Sq("c2"));
    EXPECT_EQ(GetWhiteQueenOrRookSquare(BoardWithPieces("Ke1 Qh5 Rh1 ke8")), Sq("h5"));
    EXPECT_EQ(GetWhiteQueenOrRookSquare(BoardWithPieces("Ke1 Rh1 ke8")), Sq("h1"));
    EXPECT_EQ(GetWhiteQueenOrRookSquare(BoardWithPieces("Ke1 Bh1 ke8")), NO_SQUARE);
}

TEST(MaterialCounters, WhitePieceOnDiagonalsPassesBlackPieces) {
    // Every diagonal neighbour of d4 is black; the bishop on f6 is still found.
    const TChessboard b = BoardWithPieces("Kh1 Bf6 pc3 pc5 pe3 pe5 kh8");
    EXPECT_EQ(FindWhitePieceOnDiagonals(b, Sq("d4")), Sq("f6"));
    EXPECT_EQ(FindWhitePieceOnDiagonals(BoardWithPieces("Ka2 kh8"), Sq("d4")), NO_SQUARE);
    EXPECT_EQ(FindWhitePieceOnDiagonals(BoardWithPieces("Kb2 kh8"), Sq("d4")), Sq("b2"));
}

TEST(MaterialCounters, LineMovesOfABlackPiece) {
    TChessboard b = BoardWithPieces("Kh8 kh6");
    EXPECT_EQ(CountBlackRookMovesFromSquare(b, Sq("a1")), 14);
    b = BoardWithPieces("Kh8 Na2 nb1 kh6");
    EXPECT_EQ(CountBlackRookMovesFromSquare(b, Sq("a1")), 1);
    // The bishop: a white piece is a capture, a black one a wall.
    b = BoardWithPieces("Kh1 Pc3 pe3 kh6");
    EXPECT_EQ(CountBlackBishopMovesFromSquare(b, Sq("d4")), 4 + 0 + 3 + 1);
    // The white twin shares the walk with the colours swapped.
    EXPECT_EQ(CountBishopMovesFromSquare(b, Sq("d4")), 4 + 1 + 3 + 0);
}

TEST(MaterialCounters, ListedPieceBelowValue) {
    const TChessboard b = BoardWithPieces("Ke1 Rd4 ke8 nb5");
    const uint8_t squares[] = {uint8_t(Sq("d4")), uint8_t(0x40 | Sq("a1")), uint8_t(Sq("b5")),
                               uint8_t(Sq("h4"))};
    EXPECT_FALSE(IsAnyListedPieceBelowValue(b, 1, squares, 5));
    EXPECT_TRUE(IsAnyListedPieceBelowValue(b, 3, squares, 5));  // the knight
    EXPECT_FALSE(IsAnyListedPieceBelowValue(b, 2, squares, 1)); // a marker is skipped
    EXPECT_TRUE(IsAnyListedPieceBelowValue(b, 4, squares, 1));  // an empty square is worth 0
    EXPECT_FALSE(IsAnyListedPieceBelowValue(b, 0, squares, 100));
}

TEST(MaterialCounters, BlackKingDistanceScore) {
    TChessboard b = BoardWithPieces("Ke1 ke8");
    EXPECT_EQ(BlackKingDistanceScore(b, 3, 7), 0);   // d8
    EXPECT_EQ(BlackKingDistanceScore(b, 5, 7), 0);   // f8
    EXPECT_EQ(BlackKingDistanceScore(b, 4, 7), 255); // e8
    EXPECT_EQ(BlackKingDistanceScore(b, 4, 0), 0);   // e1
    EXPECT_EQ(BlackKingDistanceScore(b, 0, 7), 4 + 4);
    b = BoardWithPieces("Ke1 kd4");
    EXPECT_EQ(BlackKingDistanceScore(b, 3, 6), 36);
    EXPECT_EQ(BlackKingDistanceScore(b, 4, 3), 1 + 4); // beside the king off the last ranks
}

TEST(MaterialCounters, ListedPawnsNearBlackKing) {
    const TChessboard b = BoardWithPieces("Kh8 kc2");
    SquareList23 pawns{};
    for (const char* s : {"a2", "e2", "a3", "b3", "h2"})
        pawns.Add(uint8_t(Sq(s)));
    pawns.Add(0xF0);                                         // negative entries fall off the board
    EXPECT_EQ(CountListedSquaresNearBlackKing(b, pawns), 3); // a2, e2, a3; b3 is above the bound
}

TEST(MaterialCounters, KingOrPawnOnNearFiles) {
    const TChessboard b = BoardWithPieces("Kh8 Pb3 ka1 pf2");
    EXPECT_TRUE(HasKingOrPawnOnNearFiles(b, 0, 3));
    EXPECT_FALSE(HasKingOrPawnOnNearFiles(b, 0, 2)); // the black king does not count
    EXPECT_TRUE(HasKingOrPawnOnNearFiles(b, 6, 2));
    EXPECT_TRUE(HasKingOrPawnOnNearFiles(b, 7, 8)); // h8: the white king
    EXPECT_FALSE(HasKingOrPawnOnNearFiles(b, 0, 0));
    // A black pawn marked as blocked stands there like any pawn.
    TChessboard marked = BoardWithPieces("Kh8 kh1 pd2");
    EXPECT_TRUE(HasKingOrPawnOnNearFiles(marked, 2, 2));
    marked.m_aBoard[Sq("d2")] |= BLOCKED_PAWN_MARK;
    EXPECT_TRUE(HasKingOrPawnOnNearFiles(marked, 2, 2));
}

TEST(MaterialCounters, CommonDiagonal) {
    const TChessboard b = BoardWithPieces("Ke1 ke8");
    const uint16_t a1h8 = uint16_t(Sq("a1") | Sq("h8") << 8);
    EXPECT_TRUE(AreOnCommonDiagonal(b, Sq("d4"), a1h8));
    EXPECT_FALSE(AreOnCommonDiagonal(b, Sq("d6"), a1h8));
    EXPECT_TRUE(AreOnCommonDiagonal(b, Sq("d5"), a1h8)); // arithmetic only: differences 35 and -28
    EXPECT_TRUE(AreOnCommonDiagonal(b, Sq("c3"), uint16_t(Sq("c3") | Sq("c3") << 8)));
    EXPECT_TRUE(AreOnCommonDiagonal(b, Sq("d5"), uint16_t(Sq("a8") | Sq("g2") << 8)));
}

} // namespace

}  // namespace search_defence_material_counters_test
