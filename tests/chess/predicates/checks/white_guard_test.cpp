// Can White bring a man to guard a square in one move?
#include "chess/predicates/checks/white_guard.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/board_builder.h"

namespace chess_predicates_checks_white_guard_test {

namespace {

int Guard(const char* pieces, const char* square) {
    TChessboard b = BoardWithPieces(pieces);
    const TChessboard before = b;
    const int s = Sq(square);
    const int answer = CanWhiteGuardSquareInOneMove(b, s & 7, s >> 3);
    EXPECT_EQ(std::memcmp(&before, &b, sizeof b), 0) << pieces;
    return answer;
}

TEST(CanWhiteGuardSquareInOneMove, ByKind) {
    // A knight two knight steps from the square; pinned on the king's file it may not move.
    EXPECT_EQ(Guard("Ke1 kh8 Pf2 Nc5", "f2"), 1); // c5-d3
    EXPECT_EQ(Guard("Ke1 kh8 Pf2 Ne3", "f2"), 1); // e3-d1
    EXPECT_EQ(Guard("Ke1 kh8 Pf2 Ne3 re8", "f2"), 0);
    // A rook with a single black pawn between it and the square takes the pawn.
    EXPECT_EQ(Guard("Ka1 kh8 Pf2 Rf7 pf5", "f2"), 1);
    EXPECT_EQ(Guard("Ka1 kh8 Pf2 Rf7 pf5 pf4", "f2"), 0);
    // ...unless the capture leaves a pin line (here the seventh rank).
    EXPECT_EQ(Guard("Ka7 kh8 Pf2 Rf7 pf5 rh7", "f2"), 0);
    // A pawn on the seventh rank whose promotion square is a knight step from the square.
    EXPECT_EQ(Guard("Ka1 kh1 Pc7 Bd6", "d6"), 1); // c8=N guards d6
    EXPECT_EQ(Guard("Ka1 kh1 Pc7 nc8 Bd6", "d6"), 0);
    // A pawn between the square and a white rook on its rank uncovers the rook by pushing.
    EXPECT_EQ(Guard("Kh1 ka8 Bb4 Pd4 Rg4", "b4"), 1);
    EXPECT_EQ(Guard("Kh1 ka8 Bb4 Pd4 pd5 Rg4", "b4"), 0);
    // Only the king and the man on the square: nothing.
    EXPECT_EQ(Guard("Kh1 ka8 Bb4", "b4"), 0);
}

TEST(PromotionAttacksSquare, QueenLinesThroughThePawnSquare) {
    TChessboard b = BoardWithPieces("Ka1 kh1 Pc7");
    EXPECT_EQ(PromotionAttacksSquare(b, 2, 6, 2, 7, 2, 2), 1); // down the c-file, c7 counted empty
    EXPECT_EQ(PromotionAttacksSquare(b, 2, 6, 2, 7, 3, 5), 1); // a knight's step
    EXPECT_EQ(PromotionAttacksSquare(b, 2, 6, 2, 7, 4, 4), 0);
    b = BoardWithPieces("Ka1 kh1 Pc7 pc4");
    EXPECT_EQ(PromotionAttacksSquare(b, 2, 6, 2, 7, 2, 2), 0);
}

} // namespace

}  // namespace chess_predicates_checks_white_guard_test
