#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "problems/problem.h"
#include "solver/relaxation/relaxation_tests.h"
#include "support/board_builder.h"

namespace solver_relaxation_relaxation_tests_test {

namespace {

struct RelaxationTests : ::testing::Test {
    TChessProblem problem;
    TChessboard* root = problem.m_pBoard;
    TSearchData* d = root->m_pSearchData;

    void Position(const std::string& pieces, int plies = 15) {
        PlacePieces(*root, pieces);
        root->m_nPlies = root->m_nRootPlies = uint16_t(plies);
        root->m_pProblem = &problem;
    }
    void ListFigures(std::initializer_list<int> squares) {
        int i = 0;
        for (int s : squares)
            d->m_aUnblockSquares[i] = d->m_aUnblockOrigins[i] = root->m_aFigureSquares[i] = uint8_t(s), ++i;
        d->m_nUnblockFigures = uint8_t(i);
    }
};

TEST_F(RelaxationTests, SeventhRankPawnAgainstARookOnItsFile) {
    // The rook on b1 guards b8: the push fails, the capture on a8 is free.
    Position("Kh2 Pb7 kh8 rb1 na8");
    const TChessboard before = *root;
    EXPECT_TRUE(TestWhitePromotionLinesIgnoringChecks(*root));
    EXPECT_TRUE(TestWhitePromotionLines(*root));
    EXPECT_EQ(0, std::memcmp(&before, root, sizeof before));
    Position("Kh2 Pb7 kh8 rb1");
    EXPECT_FALSE(TestWhitePromotionLinesIgnoringChecks(*root));
}

TEST_F(RelaxationTests, InCheckOnlyTheCheckerOrAnUnstoppablePawnCounts) {
    // The rook on a3 checks; the g7 pawn is far from the black king and unattacked.
    Position("Ka1 Pg7 kc8 ra3");
    root->m_chWhiteCheck = 16;
    EXPECT_TRUE(TestWhitePromotionLinesIgnoringChecks(*root));
    // With the king next to the pawn nothing counts, the sixth-rank pawn not looked at.
    Position("Ka1 Pg7 Pb6 kg8 ra3");
    root->m_chWhiteCheck = 16;
    EXPECT_FALSE(TestWhitePromotionLinesIgnoringChecks(*root));
    root->m_chWhiteCheck = -1;
    // Out of check the b6 pawn would walk in, but the rook comes to a8 to guard b8.
    EXPECT_FALSE(TestWhitePromotionLinesIgnoringChecks(*root));
    Position("Ka1 Pg7 Pb6 kg8 rh3");
    EXPECT_TRUE(TestWhitePromotionLinesIgnoringChecks(*root)); // from h3 no rook move guards b8
}

TEST_F(RelaxationTests, LoneQueenEdgePosition) {
    Position("Kc1 Qd4 ka8 rb8 bc8");
    d->m_nBlockedFigures = 2;
    EXPECT_TRUE(IsLoneQueenEdgePosition(*root));
    d->m_nBlockedFigures = 1;
    EXPECT_FALSE(IsLoneQueenEdgePosition(*root));
    Position("Kc1 Qd4 Nd1 ka8 rb8 bc8");
    d->m_nBlockedFigures = 2;
    EXPECT_FALSE(IsLoneQueenEdgePosition(*root));
}

TEST_F(RelaxationTests, CornerPawnWallAroundTheInnerCorner) {
    // King on a5: inner corner c6; d6 holds a rammed black pawn, c5 and d5 are
    // covered by white pawns on b4 and e4.
    Position("Kh1 Pd5 Pb4 Pe4 ka5 pd6");
    d->m_bEdgeInclCorner = 0;
    EXPECT_TRUE(CheckCornerPawnWall(*root));
    EXPECT_EQ(d->m_bEdgeInclCorner, 1);
    Position("Kh1 Pd5 Pe4 ka5 pd6");
    d->m_bEdgeInclCorner = 0;
    EXPECT_FALSE(CheckCornerPawnWall(*root));
    EXPECT_EQ(d->m_bEdgeInclCorner, 0);
    Position("Kh1 Pd5 Pb4 Pe4 ka4 pd6"); // the fourth rank gives false at once
    EXPECT_FALSE(CheckCornerPawnWall(*root));
}

TEST_F(RelaxationTests, MinorPiecesLeaveAListWithAQueen) {
    Position("Kh1 Qa1 ka8 qd5 nc4");
    ListFigures({26, 35});
    EXPECT_TRUE(DropMinorPiecesFromUnblockList(*root));
    EXPECT_EQ(d->m_nUnblockFigures, 1);
    EXPECT_EQ(d->m_aUnblockSquares[0], 35);
    EXPECT_EQ(root->m_aFigureSquares[0], 35);
    EXPECT_EQ(root->m_aFigureSquares[1], NO_SQUARE);
    EXPECT_EQ(d->m_nUnblockFiguresBefore, 2);

    Position("Kh1 Qa1 ka8 bd5 bc4");
    ListFigures({35, 26});
    EXPECT_FALSE(DropMinorPiecesFromUnblockList(*root));
    EXPECT_EQ(d->m_nUnblockFigures, 2);
    EXPECT_EQ(d->m_aUnblockSquares[0], 35);
}

TEST_F(RelaxationTests, DroppedMinorPiecesTakeTheirOriginsAlong) {
    // The queen came to d5 from d8: its origin stays beside it when the knight
    // listed before it leaves, or the register key names another figure.
    Position("Kh1 Qa1 ka8 qd5 nc4 rh8");
    ListFigures({26, 35, 63});
    d->m_aUnblockOrigins[1] = 59;
    EXPECT_TRUE(DropMinorPiecesFromUnblockList(*root));
    ASSERT_EQ(d->m_nUnblockFigures, 2);
    EXPECT_EQ(d->m_aUnblockSquares[0], 35);
    EXPECT_EQ(d->m_aUnblockOrigins[0], 59);
    EXPECT_EQ(d->m_aUnblockSquares[1], 63);
    EXPECT_EQ(d->m_aUnblockOrigins[1], 63);
    EXPECT_EQ(d->m_aUnblockOrigins[2], NO_SQUARE);
}

TEST_F(RelaxationTests, ReleasedFiguresLeaveTheList) {
    Position("Kh1 Qa1 ka8 qd5 nc4 rh8");
    ListFigures({26, 35, 63});
    d->m_aReleasedSquares[0] = 10;
    d->m_nReleasedSquares = 1;
    EXPECT_FALSE(RemoveReleasedUnblockFigures(*root));
    EXPECT_EQ(d->m_nUnblockFigures, 3);
    EXPECT_EQ(d->m_nReleasedSquares, 0);

    d->m_aReleasedSquares[0] = 26;
    d->m_nReleasedSquares = 1;
    EXPECT_TRUE(RemoveReleasedUnblockFigures(*root));
    EXPECT_EQ(d->m_nUnblockFigures, 2);
    EXPECT_EQ(d->m_aUnblockSquares[0], 63); // the last entry took its place
    EXPECT_EQ(d->m_aUnblockSquares[1], 35);
    EXPECT_EQ(d->m_nUnblockFiguresBefore, 3);
}

TEST_F(RelaxationTests, WithinEdgeWithAQueenAgainstNoQueen) {
    Position("Kc1 Qd4 ka8 rb8 pa7");
    EXPECT_TRUE(ShouldKeepKingWithinExtEdge(*root)); // White's material is larger
    // Minor pieces only: the free box around a cornered king decides.
    Position("Kc1 Bd4 Ne4 ka8");
    EXPECT_TRUE(ShouldKeepKingWithinExtEdge(*root));
    Position("Kc1 Bd4 Ne4 kd5");
    EXPECT_FALSE(ShouldKeepKingWithinExtEdge(*root));
}

TEST_F(RelaxationTests, WithinEdgeCountsTheKingsAmongTheMen) {
    // Twelve men with the kings and five white ones: the material rule applies.
    Position("Kh1 Qa1 Pa2 Pb2 Pc2 ka8 pa7 pb7 pc7 pd7 pe7 pf7");
    EXPECT_TRUE(ShouldKeepKingWithinExtEdge(*root));
    // Thirteen men and six white ones: only the box rule is left, and the queen rules it out.
    Position("Kh1 Qa1 Pa2 Pb2 Pc2 Pd2 ka8 pa7 pb7 pc7 pd7 pe7 pf7");
    EXPECT_FALSE(ShouldKeepKingWithinExtEdge(*root));
}

} // namespace

}  // namespace solver_relaxation_relaxation_tests_test
