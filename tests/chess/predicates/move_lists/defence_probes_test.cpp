// Probes of the defence ordering.
#include "chess/predicates/move_lists/defence_probes.h"

#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"

namespace chess_predicates_move_lists_defence_probes_test {

namespace {

TEST(FindUncoveredLinePiece, DefendedOrNearItsKing) {
    TStandaloneBoard root;
    // The black bishop leaves a4 and opens the a-file of the rook on a1,
    // which the knight on b3 defends.
    SetRootFromFEN(root, "7k/8/8/8/b7/1n6/8/r3K3 b - - 0 1", 10);
    TChessboard& node = PlayByHand(root, "a4-b5");
    EXPECT_EQ(FindUncoveredLinePiece(node, 0, 7), Sq("a1"));
    SetRootFromFEN(root, "7k/8/8/8/b7/8/8/r3K3 b - - 0 1", 10);
    TChessboard& alone = PlayByHand(root, "a4-b5");
    EXPECT_EQ(FindUncoveredLinePiece(alone, 0, 7), 0xFF); // undefended, far from its king
    // A white bishop uncovered by a pawn move but pinned on another diagonal.
    SetRootFromFEN(root, "7k/8/8/4b3/8/2B5/3P4/KN6 w - - 0 1", 9);
    TChessboard& pinned = PlayByHand(root, "d2-d3");
    const TChessboard before = pinned;
    EXPECT_EQ(FindUncoveredLinePiece(pinned, 4, 0), 0xFF);
    EXPECT_EQ(std::memcmp(&before, &pinned, sizeof before), 0);
    SetRootFromFEN(root, "7k/8/8/8/8/2B5/3P4/KN6 w - - 0 1", 9);
    TChessboard& free = PlayByHand(root, "d2-d3");
    EXPECT_EQ(FindUncoveredLinePiece(free, 4, 0), Sq("c3")); // the knight on b1 covers it
}

TEST(CanBlockedFigureUseSquare, FigureListAndNeighbours) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/2pp4/3rp3/8/8/8/K7 w - - 0 1", 9);
    TSearchData& sd = *root.m_pSearchData;
    sd.m_nUnblockFigures = 0;
    const TChessboard before = root;
    EXPECT_EQ(CanBlockedFigureUseSquare(root, 0, Sq("d4")), 0); // empty list
    EXPECT_EQ(std::memcmp(&before, &root, sizeof root), 0);
    // The rook on d5: c5, e5, d6 taken by black men, d4 below is its only way.
    sd.m_nUnblockFigures = 1;
    sd.m_aUnblockSquares[0] = uint8_t(Sq("d5"));
    root.m_aFigureSquares[0] = uint8_t(Sq("d5"));
    root.m_aBoard[Sq("c5")] = BP;
    // Beyond d4 (d3) is free: the rook can use d4.
    EXPECT_EQ(CanBlockedFigureUseSquare(root, 0, Sq("d4")), 1);
    root.m_aFigureSquares[0] = 0xFF; // taken
    EXPECT_EQ(CanBlockedFigureUseSquare(root, 0, Sq("d4")), 0);
}

TEST(CanBlockedFigureUseSquare, NeighbourTestAroundTheTarget) {
    TStandaloneBoard root;
    // A rook on e3 shut in (d3, f3, e2 black), target e4 with e5 black beyond
    // it: its neighbours d4 (black) and f4 (free) decide.
    SetRootFromFEN(root, "7k/8/8/4p3/3p4/3prp2/4p3/K7 w - - 0 1", 9);
    TSearchData& sd = *root.m_pSearchData;
    sd.m_nUnblockFigures = 1;
    sd.m_aUnblockSquares[0] = uint8_t(Sq("e3"));
    root.m_aFigureSquares[0] = uint8_t(Sq("e3"));
    EXPECT_EQ(CanBlockedFigureUseSquare(root, 0, Sq("e4")), 1);
    root.m_aBoard[Sq("f4")] = BP;
    EXPECT_EQ(CanBlockedFigureUseSquare(root, 0, Sq("e4")), 0);
}

TEST(CanBlockedFigureUseSquare, FigureFollowsTheLastMove) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/8/8/8/8/2n5/K7 b - - 0 1", 10);
    TChessboard& node = PlayByHand(root, "c2-d4");
    TSearchData& sd = *node.m_pSearchData;
    sd.m_nUnblockFigures = 1;
    sd.m_aUnblockSquares[0] = uint8_t(Sq("c2"));
    node.m_aFigureSquares[0] = uint8_t(Sq("c2"));
    CanBlockedFigureUseSquare(node, 0, Sq("c3"));
    EXPECT_EQ(node.m_aFigureSquares[0], Sq("d4"));
}

TEST(TestBlackKingSurroundedLogged, FlightsNowAndOnePlyEarlier) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/8/8/3k4/8/8/8/K6R b - - 0 1", 10);
    TChessboard& node = PlayByHand(root, "d5-e5"); // five flights or more before and after
    node.m_nHeuristics = SH_ASSERTBLACKKINGSURROUNDED;
    TSearchData& sd = *node.m_pSearchData;
    sd.m_nHeuristicsTestNesting = 3;
    sd.m_nDoubtfulReason = 0;
    EXPECT_TRUE(TestBlackKingSurroundedLogged(node));
    EXPECT_EQ(sd.m_nDoubtfulReason, int32_t(SH_ASSERTBLACKKINGSURROUNDED));
    EXPECT_EQ(sd.m_nHeuristicsTestNesting, 3);
    node.m_nHeuristics = 0;
    EXPECT_FALSE(TestBlackKingSurroundedLogged(node));
    // Four flights one ply earlier: no cut.
    SetRootFromFEN(root, "8/8/8/8/8/8/R7/k2K4 b - - 0 1", 10);
    TChessboard& corner = PlayByHand(root, "a1-b1");
    corner.m_nHeuristics = SH_ASSERTBLACKKINGSURROUNDED;
    sd.m_nDoubtfulReason = 0;
    EXPECT_FALSE(TestBlackKingSurroundedLogged(corner));
    EXPECT_EQ(sd.m_nDoubtfulReason, 0);
    EXPECT_EQ(sd.m_nHeuristicsTestNesting, 3);
}

} // namespace

}  // namespace chess_predicates_move_lists_defence_probes_test
