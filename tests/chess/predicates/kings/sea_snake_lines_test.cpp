// Attacked-square lists, the cheapest attacker and the line tests of the
// sea-snake analysis.
#include "chess/predicates/kings/sea_snake_lines.h"

#include <gtest/gtest.h>

#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "search/heuristics/kings/king_approach.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace chess_predicates_kings_sea_snake_lines_test {

namespace {

TEST(SquaresAttackedByPiece, CornerRookOnAnEmptyBoard) {
    const TChessboard b = BoardWithPieces("Ra1 Kh2 kh8");
    SquareList23 list{};
    AddSquaresAttackedByPiece(b, Sq("a1"), list);
    EXPECT_EQ(list.Count(), 14);
    AddSquaresAttackedByPiece(b, Sq("a1"), list);
    EXPECT_EQ(list.Count(), 14);
}

TEST(SquaresAttackedByPiece, PinnedPiecesKeepToTheirLine) {
    // The e4 rook, pinned on the e-file, attacks along the file only; the d2
    // knight, pinned on the diagonal, attacks nothing.
    const TChessboard b = BoardWithPieces("Ke1 Re4 Nd2 ke8 re7 bb4");
    SquareList23 rook{}, knight{};
    AddSquaresAttackedByPiece(b, Sq("e4"), rook);
    EXPECT_EQ(rook.Count(), 6); // e1 to e7 without its own square
    AddSquaresAttackedByPiece(b, Sq("d2"), knight);
    EXPECT_EQ(knight.Count(), 0);
}

TEST(LeastValuableAttacker, PawnBeforeRookFirstOfTwoKnights) {
    const TChessboard b = BoardWithPieces("Ka1 Pd4 Rh5 kh8");
    uint8_t list[32];
    uint8_t n = ListWhiteAttackersOfSquare2(b, 4, 4, list);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(PickLeastValuableAttacker(b, n, list, Sq("e5")), Sq("d4"));
    const TChessboard knights = BoardWithPieces("Ka1 Nc4 Nf3 kh8");
    n = ListWhiteAttackersOfSquare2(knights, 4, 4, list);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(PickLeastValuableAttacker(knights, n, list, Sq("e5")), list[0]);
    EXPECT_EQ(PickLeastValuableAttacker(knights, 0, list, Sq("e5")), NO_SQUARE);
    // A pinned attacker counts only when the target lies on its pin line.
    const TChessboard pinned = BoardWithPieces("Ke1 Be2 ke8 re7 bh5");
    uint8_t entry = uint8_t(Sq("e2") | FOUND_PINNED);
    EXPECT_EQ(PickLeastValuableAttacker(pinned, 1, &entry, Sq("f3")), NO_SQUARE);
}

TEST(LineOpenToWhiteMajor, RookOnTheRank) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "7k/8/8/8/7R/8/8/K7 w - - 0 1", 9);
    uint8_t single = 0;
    SquareList23 list{};
    EXPECT_TRUE(IsLineOpenToWhiteMajor(b, 3, 3, 3, 3, single, list));
}

TEST(WhiteKingMovesLeaveBlackAMove, BlackInCheckIsFalse) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k6R/8/8/8/8/8/8/K7 b - - 0 1", 10);
    EXPECT_FALSE(DoAllWhiteKingMovesLeaveBlackAMove(b));
    // A free black rook keeps moving whatever the white king does.
    SetRootFromFEN(b, "k7/8/8/8/8/8/7r/1K6 b - - 0 1", 10);
    EXPECT_TRUE(DoAllWhiteKingMovesLeaveBlackAMove(b));
}

TEST(QuietMoveDecisive, BlackLeftWithPawnMovesOnly) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/2Q5/1K6/8/8/p7/8/8 w - - 0 1", 9);
    EXPECT_TRUE(IsQuietMoveDecisive(b, Sq("b6"), Sq("a6"), NO_SQUARE));
    EXPECT_FALSE(IsQuietMoveDecisive(b, Sq("b6"), Sq("b7"), NO_SQUARE)); // illegal: next to the king
}

TEST(SquareControl, BatteryBehindTheGuardCountsAsASecondAttacker) {
    // The bishop behind the f6 pawn is a second white attacker of g7, so the
    // pawn alone does not hold the square against the king and the rook.
    TStandaloneBoard b;
    SetRootFromFEN(b, "7k/8/5P2/4B3/8/8/6r1/K7 w - - 0 1", 9);
    EXPECT_FALSE(IsSquareControlledAgainstBlack(b, 6, 6, 6, 6, SquareList23{}));
    // The queen behind the d3 rook makes two attackers of d5: not a single guard.
    SetRootFromFEN(b, "7k/8/8/3r4/8/3R4/8/K2Q4 w - - 0 1", 9);
    uint8_t single = 9;
    SquareList23 list{};
    IsSquareCoveredByLeastValuableAttacker(b, 3, 4, 3, 4, single, list);
    EXPECT_EQ(single, 0);
    SetRootFromFEN(b, "7k/8/8/3r4/8/3R4/8/K7 w - - 0 1", 9);
    IsSquareCoveredByLeastValuableAttacker(b, 3, 4, 3, 4, single, list);
    EXPECT_EQ(single, 1);
}

} // namespace

}  // namespace chess_predicates_kings_sea_snake_lines_test
