// The last white pawn, and the sea-snake pawn tests.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/predicates/pawns/sea_snake_pawns.h"
#include "chess/queries/board_scans.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"

namespace chess_queries_board_scans_test {

namespace {

TEST(BoardScans, TheLastPawn) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 kh8 rc3 Qf6 Ra5");
    EXPECT_EQ(FindLastWhitePawnSquare(b), 255);
    PlacePieces(b, "Kh1 kh8 Pa2 Pg5 Pb5");
    EXPECT_EQ(FindLastWhitePawnSquare(b), Sq("g5"));
}

TEST(SeaSnakePawns, MovedPawnThreatsAndContestedFiles) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/8/1p6/8/3R4/8/8/7K b - - 0 1", 10);
    // b6-b5 attacks nothing; a knight two ranks below on a neighbouring file would be.
    EXPECT_FALSE(DoesMovedBlackPawnThreatenPiece(PlayByHand(root, "b6-b5")));
    SetRootFromFEN(root, "k7/8/1p6/8/2N5/8/8/7K b - - 0 1", 10);
    EXPECT_TRUE(DoesMovedBlackPawnThreatenPiece(PlayByHand(root, "b6-b5"))); // attacks c4
    SetRootFromFEN(root, "k7/8/1p6/8/8/2N5/8/7K b - - 0 1", 10);
    EXPECT_TRUE(DoesMovedBlackPawnThreatenPiece(PlayByHand(root, "b6-b5"))); // c3 after b4
    // The white king next to b4 stops that threat.
    SetRootFromFEN(root, "k7/8/1p6/8/8/K1N5/8/8 b - - 0 1", 10);
    EXPECT_FALSE(DoesMovedBlackPawnThreatenPiece(PlayByHand(root, "b6-b5")));
    // The file above d4: a black rook on d7 takes on d5..d7.
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Pd4 pd5 rd7 ka8");
    EXPECT_TRUE(IsFileAboveSquareContested(b, 3, 3, -1));
    EXPECT_TRUE(IsFileAboveSquareContested(b, 3, 3, Sq("d7"))); // d7 itself stands two squares up
    PlacePieces(b, "Kh1 Pd4 pd5 ka8");
    EXPECT_FALSE(IsFileAboveSquareContested(b, 3, 3, -1));
}

} // namespace

}  // namespace chess_queries_board_scans_test
