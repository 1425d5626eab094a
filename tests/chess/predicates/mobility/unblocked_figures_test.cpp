// The figures of SH_DONTLETFIGUREUNBLOCK and the tests on Black's officers.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/mobility/unblocked_figures.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"

namespace chess_predicates_mobility_unblocked_figures_test {

namespace {

// A root with the heuristic off and an empty list.
void Root(TStandaloneBoard& b, const std::string& pieces) {
    PlacePieces(b, pieces);
    UpdateCheckStates(b);
    b.m_nPlies = b.m_nRootPlies = 9;
    b.m_nHeuristics = 0;
    std::memset(b.m_aFigureSquares, 0xFF, sizeof b.m_aFigureSquares);
    TSearchData& sd = *b.m_pSearchData;
    sd.m_nUnblockFigures = 0;
    sd.m_nUnblockReleased = 0;
    sd.m_bUnblockAtRoot = 1;
}

TEST(AddUnblockedFigureSquare, DuplicateAndNinthAreRefused) {
    TStandaloneBoard b;
    Root(b, "Kh1 ka8 nb2 nc2 bd2 be2 rf2 rg2 qb3 nc3 bd3");
    const char* squares[8] = {"b2", "c2", "d2", "e2", "f2", "g2", "b3", "c3"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(AddUnblockedFigureSquare(b, Sq(squares[i])), i) << squares[i];
    EXPECT_TRUE(b.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK);
    TSearchData& sd = *b.m_pSearchData;
    const TSearchData::TSearchState saved = sd;
    const TChessboard before = b;
    EXPECT_EQ(AddUnblockedFigureSquare(b, Sq("d3")), 255); // a ninth
    EXPECT_EQ(AddUnblockedFigureSquare(b, Sq("c2")), 255); // listed already
    EXPECT_EQ(sd.m_nUnblockFigures, 8);
    EXPECT_EQ(std::memcmp(&before, &b, sizeof b), 0);
    EXPECT_EQ(std::memcmp(sd.m_aUnblockSquares, saved.m_aUnblockSquares, 8), 0);
    // A count past the lists (left by someone else) refuses too, writing nothing.
    Root(b, "Kh1 ka8 nb2 nc2");
    sd.m_nUnblockFigures = 200;
    EXPECT_EQ(AddUnblockedFigureSquare(b, Sq("b2")), 255);
    EXPECT_EQ(sd.m_nUnblockFigures, 200);
}

TEST(AddUnblockedFigureSquare, PawnsOnlyWhenAllowedAndTheRootSquare) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/1p6/8/2n5/8/8/8/7K w - - 0 1", 9);
    std::memset(root.m_aFigureSquares, 0xFF, sizeof root.m_aFigureSquares);
    TSearchData& sd = *root.m_pSearchData;
    sd.m_nUnblockFigures = 0;
    sd.m_nUnblockReleased = 0;
    // Below the root, with the heuristic switched on there and pawns not allowed.
    TChessboard& white = PlayByHand(root, "Kh1-g1");
    TChessboard& black = PlayByHand(white, "Nc5-d3");
    black.m_nHeuristics |= SH_DONTLETFIGUREUNBLOCK;
    EXPECT_EQ(AddUnblockedFigureSquare(black, Sq("b7")), 255);
    EXPECT_EQ(AddUnblockedFigureSquare(black, Sq("d3")), 0);
    EXPECT_EQ(sd.m_aUnblockSquares[0], Sq("d3"));
    EXPECT_EQ(sd.m_aUnblockOrigins[0], Sq("c5")); // where the knight stood at the root
    // Switched on below the root: that node's plies are recorded.
    TChessboard& fresh = PlayByHand(black, "Kg1-h1");
    fresh.m_nHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
    sd.m_nUnblockFigures = 0;
    EXPECT_EQ(AddUnblockedFigureSquare(fresh, Sq("d3")), 0);
    EXPECT_EQ(sd.m_nUnblockPlies, fresh.m_nPlies);
    EXPECT_EQ(sd.m_bUnblockAtRoot, 0);
}

TEST(UnblockedFigures, BorderOfficersAreNeverCountedAndCaptures) {
    TStandaloneBoard b;
    Root(b, "Kh1 ka8 na1 rh8 be4 qc6 nf7 pd5");
    EXPECT_EQ(CountUnlistedBlackPieces(b), 3); // e4, c6, f7; a1 and h8 are on the border
    EXPECT_EQ(AddUnblockedFigureSquare(b, Sq("c6")), 0);
    EXPECT_EQ(CountUnlistedBlackPieces(b), 2);
    EXPECT_TRUE(CanSomeBlackPieceMove(b));
    // A capture of a black pawn, or no capture: false whatever stands blocked.
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/8/8/8/3p4/8/8/3R3K w - - 0 1", 9);
    EXPECT_FALSE(AreBlackPiecesBlockedAfterCapture(PlayByHand(root, "Rd1:d4")));
    // Taking Black's last officer leaves nothing to move.
    SetRootFromFEN(root, "k7/8/8/8/3n4/8/8/3R3K w - - 0 1", 9);
    EXPECT_TRUE(AreBlackPiecesBlockedAfterCapture(PlayByHand(root, "Rd1:d4")));
    EXPECT_FALSE(CanSomeBlackPieceMove(PlayByHand(root, "Rd1:d4")));
}

TEST(AddUnblockedFigureSquare, NewFigureRenewsTheSubproblemKey) {
    TStandaloneBoard b;
    Root(b, "Kh1 ka8 nb2 bd4");
    b.m_nSubproblemKey = 0;
    ASSERT_EQ(AddUnblockedFigureSquare(b, Sq("b2")), 0);
    const uint32_t first = b.m_nSubproblemKey;
    EXPECT_NE(first, 0u);
    EXPECT_EQ(first, GetSubproblemKey(b));
    ASSERT_EQ(AddUnblockedFigureSquare(b, Sq("d4")), 1);
    EXPECT_EQ(b.m_nSubproblemKey, GetSubproblemKey(b));
    EXPECT_NE(b.m_nSubproblemKey, first); // the longer list is another sub-problem
}

} // namespace

}  // namespace chess_predicates_mobility_unblocked_figures_test
