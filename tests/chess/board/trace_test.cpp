#include <gtest/gtest.h>

#include "chess/board/fen.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/board/trace.h"
#include "support/hand_moves.h"

namespace chess_board_trace_test {

namespace {

TEST(TraceRootPiece, FollowsMovesAndCaptures) {
    TStandaloneBoard root;
    bool differs, enPassant;
    ASSERT_TRUE(SetFromFEN(root, "4k3/p7/8/8/8/8/1N6/4K3 w - - 0 1", differs, enPassant));
    root.m_nPlies = root.m_nRootPlies = 15;
    EXPECT_EQ(TraceRootPieceSquare(root, 9), 9); // at the root itself
    TChessboard& a = PlayByHand(root, "b2-c4");
    TChessboard& b = PlayByHand(a, "a7-a6");
    TChessboard& c = PlayByHand(b, "c4-b6");
    EXPECT_EQ(TraceRootPieceSquare(c, 9), 41);  // the knight moved twice: b6
    EXPECT_EQ(TraceRootPieceSquare(c, 48), 40); // the pawn: a6
    EXPECT_EQ(TraceRootPieceSquare(c, 20), 20); // an empty square nothing ended on
    TChessboard& d = PlayByHand(c, "a6-a5");
    TChessboard& e = PlayByHand(d, "b6-a8");
    TChessboard& f = PlayByHand(e, "e8-d8");
    TChessboard& g = PlayByHand(f, "a8-b6");
    EXPECT_EQ(TraceRootPieceSquare(g, 56), NO_SQUARE); // a move ended on the empty a8
    TChessboard& h = PlayByHand(g, "a5-a4");
    TChessboard& i = PlayByHand(h, "b6-a4");
    EXPECT_EQ(TraceRootPieceSquare(i, 48), NO_SQUARE); // the pawn was taken
    EXPECT_EQ(TraceRootPieceSquare(i, 9), 24);
    // A pass keeps the square.
    TChessboard& pass = ChildOnNextRecord(i);
    ASSERT_EQ(MakeBlackNullMove(pass), 1);
    EXPECT_EQ(TraceRootPieceSquare(pass, 60), 59); // the black king went to d8, then passed
}

TEST(TraceSquare, AfterTheFirstMoveAndBackToTheRoot) {
    TStandaloneBoard root;
    bool differs, enPassant;
    ASSERT_TRUE(SetFromFEN(root, "4k3/p7/8/8/8/8/1N6/4K3 w - - 0 1", differs, enPassant));
    root.m_nPlies = root.m_nRootPlies = 15;
    TChessboard& a = PlayByHand(root, "b2-c4");
    TChessboard& b = PlayByHand(a, "a7-a6");
    TChessboard& c = PlayByHand(b, "c4-b6");
    TChessboard& d = PlayByHand(c, "a6-a5");
    // Back: the knight now on b6 stood on b2; a square no move reached stays.
    EXPECT_EQ(TraceSquareBackThroughMoves(d, 41), 9);
    EXPECT_EQ(TraceSquareBackThroughMoves(d, 32), 48); // the pawn a5 from a7
    EXPECT_EQ(TraceSquareBackThroughMoves(d, 20), 20);
    // Forward from the position after the first move: the knight stood on c4.
    EXPECT_EQ(TraceSquareAfterFirstMove(d, 26), 41);
    EXPECT_EQ(TraceSquareAfterFirstMove(d, 9), 9); // b2-c4 itself is not followed
    TChessboard& e = PlayByHand(d, "b6-a4");
    TChessboard& f = PlayByHand(e, "a5-a4"); // not a legal move, but a capture on the chain
    EXPECT_EQ(TraceSquareAfterFirstMove(f, 26), NO_SQUARE);
}

} // namespace

}  // namespace chess_board_trace_test
