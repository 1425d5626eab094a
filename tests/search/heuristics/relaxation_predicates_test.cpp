#include "search/heuristics/relaxation_predicates.h"

#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_heuristics_relaxation_predicates_test {

namespace {

TEST(BlackRookSafe, NextToItsKingOrForkedByAKnight) {
    EXPECT_FALSE(IsBlackRookSafe(BoardWithPieces("Kh1 ka8 rb7")));
    EXPECT_TRUE(IsBlackRookSafe(BoardWithPieces("Kh1 ka8 rd4")));
    EXPECT_FALSE(IsBlackRookSafe(BoardWithPieces("Kh1 ka8 rc6")));    // on the king's diagonal
    EXPECT_FALSE(IsBlackRookSafe(BoardWithPieces("Kh1 Nf1 ka8 ra4"))); // king's file, four ranks apart
    EXPECT_TRUE(IsBlackRookSafe(BoardWithPieces("Kh1 Nf1 ka8 ra3")));
    EXPECT_FALSE(IsBlackRookSafe(BoardWithPieces("Kh1 Nh6 ka8 rb5"))); // one file, three ranks
    EXPECT_FALSE(IsBlackRookSafe(BoardWithPieces("Kh1 Rd1 ka8 rd4")));  // attacked
    EXPECT_FALSE(IsBlackRookSafe(BoardWithPieces("Kh1 ka8")));
}

TEST(UnlistedWhitePawnGuard, LeftFirstAndOnlyLeftOnTheHFile) {
    const TChessboard b = BoardWithPieces("Ka1 ka8 Pc3 Pe3 Pg3");
    SquareList23 list{};
    EXPECT_EQ(FindUnlistedWhitePawnGuard(b, 3, 3, list), Sq("c3"));
    list.Add(uint8_t(Sq("c3")));
    EXPECT_EQ(FindUnlistedWhitePawnGuard(b, 3, 3, list), Sq("e3"));
    EXPECT_EQ(FindUnlistedWhitePawnGuard(b, 7, 3, list), Sq("g3"));
    list.Add(uint8_t(Sq("g3")));
    EXPECT_EQ(FindUnlistedWhitePawnGuard(b, 7, 3, list), NO_SQUARE);
    EXPECT_EQ(FindUnlistedWhitePawnGuard(b, 3, 0, SquareList23{}), NO_SQUARE);
}

TEST(PawnsInArea, OneWhitePawnIsLookedUpByItsSquare) {
    EXPECT_TRUE(HasWhitePawnInArea(BoardWithPieces("Ka1 ka8 Pc3"), 2, 2, 4, 4));
    EXPECT_FALSE(HasWhitePawnInArea(BoardWithPieces("Ka1 ka8 Pc3"), 3, 2, 4, 4));
    EXPECT_TRUE(HasWhitePawnInArea(BoardWithPieces("Ka1 ka8 Pa2 Pd4"), 3, 2, 4, 4));
    EXPECT_FALSE(HasWhitePawnInArea(BoardWithPieces("Ka1 ka8"), 0, 0, 7, 7));
}

TEST(SquareNextToUnblockFigure, FiguresByTheirDirectionsAndNotOnTheSquareItself) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/8/8/3r4/8/8/8/K5b1 w - - 0 1", 9);
    TSearchData& sd = *b.m_pSearchData;
    sd.m_nUnblockFigures = 2;
    sd.m_aUnblockSquares[0] = uint8_t(Sq("d5"));
    sd.m_aUnblockSquares[1] = uint8_t(Sq("g1"));
    EXPECT_TRUE(IsSquareNextToUnblockFigure(b, Sq("d4")));  // the rook's straight step
    EXPECT_FALSE(IsSquareNextToUnblockFigure(b, Sq("e4"))); // a diagonal step is no rook's
    EXPECT_TRUE(IsSquareNextToUnblockFigure(b, Sq("f2")));  // the bishop's diagonal step
    EXPECT_FALSE(IsSquareNextToUnblockFigure(b, Sq("d5"))); // the rook's own square
}

// The listed figures next to the square that attack it count with their
// values; a neighbour that does not attack it, or a figure not listed, does not.
TEST(ValueOfBlockedPiecesNextToSquare, ListedNeighboursThatAttackTheSquare) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "q2rk3/3n1b2/8/8/8/8/8/4K3 b - - 0 1", 10);
    TSearchData& sd = *b.m_pSearchData;
    for (uint8_t& s : b.m_aFigureSquares)
        s = NO_SQUARE;
    const char* listed[] = {"d8", "f7", "d7", "a8"};
    sd.m_nUnblockFigures = 4;
    for (int i = 0; i < 4; ++i)
        b.m_aFigureSquares[i] = sd.m_aUnblockSquares[i] = uint8_t(Sq(listed[i]));
    b.m_nHeuristics &= ~uint32_t(SH_DONTLETFIGUREUNBLOCK);
    EXPECT_EQ(ValueOfBlockedPiecesNextToSquare(b, Sq("e8")), 0); // the heuristic is off
    b.m_nHeuristics |= SH_DONTLETFIGUREUNBLOCK;
    // The rook on d8 (5) and the bishop on f7 (3); the knight on d7 does not
    // attack e8 and the queen on a8 is not next to it.
    EXPECT_EQ(ValueOfBlockedPiecesNextToSquare(b, Sq("e8")), 8);
    b.m_aFigureSquares[1] = NO_SQUARE; // the bishop has been taken
    EXPECT_EQ(ValueOfBlockedPiecesNextToSquare(b, Sq("e8")), 5);
}

TEST(MateGuards, SingleGuardsAreListedAndAnUncoveredSquareFails) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/8/1K6/8/8/8/8/7R w - - 0 1", 9);
    SquareList23 guards{};
    // Before Rh8 the king on b6 alone covers a7 and b7; b8 is free.
    EXPECT_FALSE(CollectMateGuards(b, guards, Mv("h1", "h8")));
    EXPECT_TRUE(guards.Contains(uint8_t(Sq("b6"))));
    // With a bishop on e5 each square has its single guard.
    SquareList23 more{};
    SetRootFromFEN(b, "k7/8/1K6/4B3/8/8/8/7R w - - 0 1", 9);
    EXPECT_TRUE(CollectMateGuards(b, more, Mv("h1", "h8")));
    EXPECT_TRUE(more.Contains(uint8_t(Sq("b6"))));
    EXPECT_TRUE(more.Contains(uint8_t(Sq("e5"))));
    EXPECT_EQ(more.Count(), 2);
}

TEST(RootNode, FollowsTheParents) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/8/8/8/8/8/8/K6R w - - 0 1", 9);
    MadeMove w = PlayWhite(root, Mv("h1", "h2"), false);
    MadeMove b = PlayBlack(*w.node, Mv("a8", "b8"), false);
    EXPECT_EQ(GetRootNode(b.node), &root);
    EXPECT_EQ(GetRootNode(&root), &root);
}

} // namespace

}  // namespace search_heuristics_relaxation_predicates_test
