#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chess/board/search_data.h"
#include "chess/predicates/checks/checking_white_moves.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"

namespace chess_predicates_checks_checking_white_moves_test {

namespace {

bool Checks(const std::string& fen, const char* from, const char* to, int promo = 0) {
    TStandaloneBoard b;
    SetRootFromFEN(b, fen, 9);
    return IsCheckingWhiteMove(b, Mv(from, to, promo));
}

TEST(IsCheckingWhiteMove, DirectAndDiscoveredChecks) {
    EXPECT_TRUE(Checks("4k3/8/8/8/8/8/8/K2R4 w - - 0 1", "d1", "e1")); // along the king's file
    EXPECT_FALSE(Checks("4k3/8/8/8/8/8/8/K2R4 w - - 0 1", "d1", "d2"));
    EXPECT_TRUE(Checks("4k3/8/2N5/8/B7/8/8/K7 w - - 0 1", "c6", "a5")); // the knight leaves the bishop's line
    EXPECT_TRUE(Checks("4k3/8/4Q3/8/8/8/8/K3R3 w - - 0 1", "e6", "a6"));   // the queen leaves the rook's file
    EXPECT_TRUE(Checks("3k4/4P3/8/8/8/8/8/K7 w - - 0 1", "e7", "e8", 12)); // e8=Q along the rank
    EXPECT_FALSE(Checks("3k4/4P3/8/8/8/8/8/K7 w - - 0 1", "e7", "e8", 16)); // e8=N does not
    EXPECT_TRUE(Checks("5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1", "g1"));      // the rook comes to f1
    EXPECT_FALSE(Checks("5k2/8/8/5p2/8/8/8/4K2R w K - 0 1", "e1", "g1"));   // f5 blocks the file
    EXPECT_TRUE(Checks("8/8/8/8/8/8/8/k3K2R w K - 0 1", "e1", "g1"));       // along the first rank
    EXPECT_FALSE(Checks("8/8/8/8/8/8/8/kN2K2R w K - 0 1", "e1", "g1"));     // b1 blocks it
    EXPECT_TRUE(Checks("3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1", "c1"));      // the rook comes to d1
}

TEST(IsCheckingWhiteMove, EnPassantEmptiesTheRankBetweenRookAndKing) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/3p4/8/R3P2k/8/8/8/K7 b - - 0 1", 10);
    TChessboard& node = PlayByHand(root, "d7-d5");
    EXPECT_TRUE(IsCheckingWhiteMove(node, Mv("e5", "d6")));
    EXPECT_TRUE(IsCheckingEnPassant(node, Mv("e5", "d6")));
}

TEST(IsMoveGeometryValid, EnPassantOnlyTowardsTheDoubleStep) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", 10);
    TChessboard& node = PlayByHand(root, "d7-d5");
    EXPECT_TRUE(IsMoveGeometryValid(node, Mv("e5", "d6")));
    EXPECT_FALSE(IsMoveGeometryValid(node, Mv("e5", "f6")));
    EXPECT_FALSE(IsMoveGeometryValid(node, Mv("e1", "e1"))); // a pass only under one-colour play
    node.m_nColorPlay = 1;
    EXPECT_TRUE(IsMoveGeometryValid(node, Mv("e1", "e1")));
    EXPECT_FALSE(IsMoveGeometryValid(node, Mv("e8", "e6")));
    // A rook's two-square move along the file is no double step to take.
    SetRootFromFEN(root, "4k3/4r3/8/3P4/8/8/8/4K3 b - - 0 1", 10);
    TChessboard& afterRook = PlayByHand(root, "Re7-e5");
    EXPECT_FALSE(IsMoveGeometryValid(afterRook, Mv("d5", "e6")));
    EXPECT_TRUE(IsMoveGeometryValid(afterRook, Mv("d5", "d6")));
}

TEST(IsMoveGeometryValid, DoubleStepNeedsThePassedSquareFree) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", 9);
    EXPECT_FALSE(IsMoveGeometryValid(b, Mv("e2", "e4")));
    SetRootFromFEN(b, "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 9);
    EXPECT_TRUE(IsMoveGeometryValid(b, Mv("e2", "e4")));
}

TEST(ListWhiteKingUnmaskingMoves, StepsOffTheLineOnlyWithALinePieceBehind) {
    TStandaloneBoard b;
    PlacePieces(b, "Ke2 Re1 ke8");
    TMove moves[16];
    // The steps towards e8 and back to e1 stay on the file; the other six leave it.
    EXPECT_EQ(Tuples(moves, ListWhiteKingUnmaskingMoves(b, 4, 7, moves)),
              (std::vector<MoveTuple>{M("e2", "d1"), M("e2", "d2"), M("e2", "d3"), M("e2", "f1"),
                                      M("e2", "f2"), M("e2", "f3")}));
    PlacePieces(b, "Ke2 Ne1 ke8"); // a knight behind unmasks nothing
    EXPECT_EQ(ListWhiteKingUnmaskingMoves(b, 4, 7, moves), 0);
}

} // namespace

} // namespace chess_predicates_checks_checking_white_moves_test
