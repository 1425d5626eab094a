// Black line pieces with a first step and a continuation.
#include "chess/predicates/mobility/line_piece_mobility.h"

#include <gtest/gtest.h>

#include "support/board_builder.h"

namespace chess_predicates_mobility_line_piece_mobility_test {

namespace {

TEST(BlackLinePieceMobility, FirstStepAndContinuation) {
    // Rook a8, pawn a7, white man on b8: only b8's neighbours can continue.
    TChessboard b = BoardWithPieces("Kh1 kh8 ra8 pa7 Nb8 pc8 pb7");
    EXPECT_FALSE(IsBlackRookMobile(b, 0, 7));
    b = BoardWithPieces("Kh1 kh8 ra8 pa7 Nb8 pb7");
    EXPECT_TRUE(IsBlackRookMobile(b, 0, 7)); // c8 is free
    b = BoardWithPieces("Kh1 kh8 ra8 pa7 Nb8 pc8");
    EXPECT_TRUE(IsBlackRookMobile(b, 0, 7)); // b7, judged from a8 as a diagonal displacement
    EXPECT_TRUE(HasRookFollowUp(b, 0, 7, 1, 7));
    // A bishop pinned on a diagonal of its king stays mobile along it.
    b = BoardWithPieces("Kh1 ka8 bb7 Bc6");
    EXPECT_TRUE(IsBlackBishopMobile(b, 1, 6)); // takes on c6, then on to d5
    b = BoardWithPieces("Kh1 ka8 bb7 Bc6 pd5");
    EXPECT_FALSE(IsBlackBishopMobile(b, 1, 6)); // c6 leads nowhere on the pin line
    b = BoardWithPieces("Kh1 ka8 bb7 Nc6 pd5");
    EXPECT_TRUE(IsBlackBishopMobile(b, 1, 6)); // unpinned: a6, c8
    // A queen with one free neighbour whose other neighbours are all black.
    b = BoardWithPieces("Kh1 kh8 qa1 pa2 pb1 pc1 pc2 pc3 pb3 pa3");
    EXPECT_FALSE(IsBlackQueenMobile(b, 0, 0));
    b = BoardWithPieces("Kh1 kh8 qa1 pa2 pb1 pc1 pc2 pc3 pa3");
    EXPECT_TRUE(IsBlackQueenMobile(b, 0, 0)); // b2 leads on to b3
    EXPECT_TRUE(HasQueenFollowUp(b, 0, 0, 1, 1));
    EXPECT_FALSE(HasBishopFollowUp(b, 0, 0, 1, 1));
}

} // namespace

}  // namespace chess_predicates_mobility_line_piece_mobility_test
