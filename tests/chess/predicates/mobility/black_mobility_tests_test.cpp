// What Black's men can still do.
#include "chess/predicates/mobility/black_mobility_tests.h"

#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/heuristic_bits.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace chess_predicates_mobility_black_mobility_tests_test {

namespace {

TEST(AreBlackPiecesBlocked, OfficersWalledIn) {
    TChessboard b = BoardWithPieces("Kh1 ka8 pb2 pd2");
    EXPECT_TRUE(AreBlackPiecesBlocked(b)); // only the king and pawns
    // A rook boxed in by pawns none of which can move.
    b = BoardWithPieces("Kh1 ka8 rd4 pc4 pe4 pd5 pd3 Pc3 Pe3 Pd2");
    EXPECT_TRUE(AreBlackPiecesBlocked(b));
    b = BoardWithPieces("Kh1 ka8 rd4 pc4 pe4 pd5 pd3 Pc3 Pe3 Pd2 Pb3");
    EXPECT_FALSE(AreBlackPiecesBlocked(b)); // the pawn on c4 can take on b3
    b = BoardWithPieces("Kh1 kd5 rd4 pc4 pe4 pd3 Pc3 Pe3 Pd2");
    EXPECT_FALSE(AreBlackPiecesBlocked(b)); // the black king next to it does not wall it in
    b = BoardWithPieces("Kh1 kh8 na1 pb3 pc2");
    EXPECT_TRUE(AreBlackPiecesBlocked(b)); // a knight on pawns, even pawns that can move
}

TEST(CountOtherMobileBlackPawns, PendulumSquaresUnderTheSeaSnake) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/p7/8/8/8/8/8/4K3 b - - 0 1", 10);
    EXPECT_EQ(CountOtherMobileBlackPawns(root, 255), 1);
    EXPECT_EQ(CountOtherMobileBlackPawns(root, Sq("a7")), 0);
    root.m_nHeuristics |= SH_SEASNAKE;
    root.m_pSearchData->m_SeaSnake.m_chPendulumSquare1 = uint8_t(Sq("a6"));
    EXPECT_EQ(CountOtherMobileBlackPawns(root, 255), 0);
    root.m_nHeuristics &= ~uint32_t(SH_SEASNAKE);
    EXPECT_EQ(CountOtherMobileBlackPawns(root, 255), 1);
    SetRootFromFEN(root, "4k3/4p3/8/8/8/8/8/B3K3 b - - 0 1", 10);
    EXPECT_EQ(CountOtherMobileBlackPawns(root, 255), 1); // on the king's file it may push
    SetRootFromFEN(root, "8/8/8/8/3k4/2p5/8/B3K3 b - - 0 1", 10);
    EXPECT_EQ(CountOtherMobileBlackPawns(root, 255), 0); // pinned on the diagonal
    SetRootFromFEN(root, "8/8/8/8/2k5/1p6/B7/4K3 b - - 0 1", 10);
    EXPECT_EQ(CountOtherMobileBlackPawns(root, 255), 1); // taking the pinner along the line
    // A pawn marked as blocked does not push, but it still takes.
    SetRootFromFEN(root, "4k3/p7/8/8/8/8/8/4K3 b - - 0 1", 10);
    root.m_aBoard[Sq("a7")] = BP | BLOCKED_PAWN_MARK;
    EXPECT_EQ(CountOtherMobileBlackPawns(root, 255), 0);
    root.m_aBoard[Sq("b6")] = WN;
    EXPECT_EQ(CountOtherMobileBlackPawns(root, 255), 1);
}

TEST(EvaluateBlackPromotion2, SoundStepsOnly) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/1p6/7K b - - 0 1", 10);
    const TChessboard before = root;
    TPromotionGain g = EvaluateBlackPromotion2(root, 1, 1, 1, 0);
    EXPECT_EQ(g.m_nAllowed, 1);
    EXPECT_EQ(g.m_nGain, 8);
    EXPECT_EQ(std::memcmp(&before, &root, sizeof root), 0);
    SetRootFromFEN(root, "4k3/8/8/8/7K/8/1p6/7R b - - 0 1", 10);
    g = EvaluateBlackPromotion2(root, 1, 1, 1, 0);
    EXPECT_EQ(g.m_nAllowed, 0); // the rook takes the new queen
    SetRootFromFEN(root, "4k3/8/8/8/8/8/1p6/2K5 b - - 0 1", 10);
    g = EvaluateBlackPromotion2(root, 1, 1, 1, 0);
    EXPECT_EQ(g.m_nAllowed, 0); // next to the white king and not defended
    // In single check only the capture of the checker.
    SetRootFromFEN(root, "8/8/8/8/8/8/1p6/R2k3K b - - 0 1", 10);
    ASSERT_EQ(root.m_chBlackCheck, Sq("a1"));
    g = EvaluateBlackPromotion2(root, 1, 1, 0, 0);
    EXPECT_EQ(g.m_nAllowed, 1); // b2xa1 takes the checker
    EXPECT_EQ(g.m_nGain, 8);
    g = EvaluateBlackPromotion2(root, 1, 1, 1, 0);
    EXPECT_EQ(g.m_nAllowed, 0); // b2-b1 only interposes
}

} // namespace

}  // namespace chess_predicates_mobility_black_mobility_tests_test
