// Capture tests of the special heuristics.
#include "chess/predicates/captures/capture_predicates.h"

#include <gtest/gtest.h>

#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"

namespace chess_predicates_captures_capture_predicates_test {

namespace {

TEST(CanWhitePawnTakeOnSquare, RanksChecksAndEnPassant) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/1p6/Pp6/4K3 w - - 0 1", 9);
    EXPECT_FALSE(CanWhitePawnTakeOnSquare(root, Sq("b2"))); // the second rank never
    EXPECT_TRUE(CanWhitePawnTakeOnSquare(root, Sq("b3")));
    // In check from a knight on g6: h5 takes g6, the pawn that could take on d5 may not.
    SetRootFromFEN(root, "4k3/8/6n1/3p3P/4P2K/8/8/8 w - - 0 1", 9);
    ASSERT_EQ(root.m_chWhiteCheck, Sq("g6"));
    EXPECT_TRUE(CanWhitePawnTakeOnSquare(root, Sq("g6")));
    EXPECT_FALSE(CanWhitePawnTakeOnSquare(root, Sq("d5")));
    // En passant right after the double step, not later.
    SetRootFromFEN(root, "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", 10);
    TChessboard& step = PlayByHand(root, "d7-d5");
    EXPECT_TRUE(CanWhitePawnTakeOnSquare(step, Sq("d5")));
    SetRootFromFEN(root, "4k3/8/3p4/4P3/8/8/8/4K3 b - - 0 1", 10);
    TChessboard& single = PlayByHand(root, "d6-d5");
    EXPECT_FALSE(CanWhitePawnTakeOnSquare(single, Sq("d5")));
}

TEST(CanWhiteCaptureBlackQueen, QueenOnTheLastMovesDiagonal) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "q6k/1n6/8/8/4B3/8/8/4K3 b - - 0 1", 10);
    TChessboard& open = PlayByHand(root, "b7-d6");
    EXPECT_TRUE(CanWhiteCaptureBlackQueen(open));
    SetRootFromFEN(root, "q6k/1n6/8/8/4B3/8/8/4K3 b - - 0 1", 10);
    TChessboard& quiet = PlayByHand(root, "h8-h7");
    EXPECT_FALSE(CanWhiteCaptureBlackQueen(quiet)); // h8 does not share a diagonal with a8
}

} // namespace

}  // namespace chess_predicates_captures_capture_predicates_test
