// Material questions: the forced gain with a caller's test and the gain of a
// black promotion.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/predicates/mobility/black_mobility_tests.h"
#include "search/analysers/material/material_gain.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace search_analysers_material_material_gain_test {

namespace {

bool Accept(TChessboard&) {
    return true;
}
bool Refuse(TChessboard&) {
    return false;
}

// Installs a gain test for the scope and puts the previous one back.
struct TGainTestScope {
    TSearchData& sd;
    bool (*saved)(TChessboard&);
    TGainTestScope(TChessboard& node, bool (*test)(TChessboard&))
        : sd(*node.m_pSearchData), saved(sd.m_pfnGainTest) {
        sd.m_pfnGainTest = test;
    }
    ~TGainTestScope() { sd.m_pfnGainTest = saved; }
};

TEST(CanWhiteWinMaterialForCallback, WinsTheQueenWhenTheTestAccepts) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/8/8/8/3q4/8/8/3R3K w - - 0 1", 9);
    TNodeSnapshot before(b);
    {
        TGainTestScope scope(b, Accept);
        EXPECT_TRUE(CanWhiteWinMaterialForCallback(b, 3, 0));
    }
    {
        TGainTestScope scope(b, Refuse);
        EXPECT_FALSE(CanWhiteWinMaterialForCallback(b, 1, 0));
    }
    EXPECT_EQ(before.Differences(b), "");
    // Nothing to win: a knight defended by a pawn.
    SetRootFromFEN(b, "k7/8/4p3/3n4/8/8/8/3R3K w - - 0 1", 9);
    TGainTestScope scope(b, Accept);
    EXPECT_FALSE(CanWhiteWinMaterialForCallback(b, 1, 0));
}

TEST(CanWhiteWinMaterialForCallback, ReplyThatLeavesWhiteNoWinRefutes) {
    // Black takes White's last piece: the move-maker answers that White can no
    // longer win, and the branch is lost at once.
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/8/8/8/3n4/5N2/8/7K b - - 0 1", 8);
    TGainTestScope scope(b, Accept);
    EXPECT_FALSE(CanWhiteWinMaterialForCallback(b, 2, 0));
}

TEST(CanWhiteWinMaterialForCallback, BlackTakingASeventhRankPawnGainsTwo) {
    // Black, in check from the pawn g7, either takes it or steps to h7. After
    // Kxg7 White has nothing left to take, so the balance it brings decides:
    // a balance of 4 less the pawn's 2 is still a win, 3 less 2 is not (were
    // the pawn worth 1 there, both would be).
    TStandaloneBoard b;
    SetRootFromFEN(b, "7k/6P1/8/8/8/8/Q7/4K3 b - - 0 1", 4);
    ASSERT_EQ(b.m_chBlackCheck, 54);
    TGainTestScope scope(b, Accept);
    EXPECT_TRUE(CanWhiteWinMaterialForCallback(b, 2, 4));
    EXPECT_FALSE(CanWhiteWinMaterialForCallback(b, 2, 3));
}

TEST(BlackPromotionGain, PushCaptureAndPin) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh8 pb2 ka3");
    UpdateCheckStates(b);
    EXPECT_EQ(GetBestBlackPromotionGainSimple(b), 8);
    // The rook a1 guards b1 but can itself be taken: 8 + 5.
    PlacePieces(b, "Kh8 pb2 Ra1 kc3");
    UpdateCheckStates(b);
    EXPECT_EQ(GetBestBlackPromotionGainSimple(b), 13);
    // Pinned by the bishop: the pawn cannot leave the diagonal a3-e7? It moves
    // straight down off the pin line: no gain.
    PlacePieces(b, "Kh8 pb2 kc3 Ba1");
    UpdateCheckStates(b);
    EXPECT_EQ(EvaluateBlackPromotion2(b, 1, 1, 1, 0).m_nAllowed, 0);
    EXPECT_EQ(GetBestBlackPromotionGainSimple(b), 8 + 3); // bxa1 stays on the diagonal
    // A pawn marked as blocked has no push, but still takes.
    PlacePieces(b, "Kh8 pb2 ka3");
    b.m_aBoard[Sq("b2")] = BP | BLOCKED_PAWN_MARK;
    UpdateCheckStates(b);
    EXPECT_EQ(GetBestBlackPromotionGainSimple(b), 0);
    PlacePieces(b, "Kh8 pb2 Ra1 kc3");
    b.m_aBoard[Sq("b2")] = BP | BLOCKED_PAWN_MARK;
    UpdateCheckStates(b);
    EXPECT_EQ(GetBestBlackPromotionGainSimple(b), 13);
}

} // namespace

}  // namespace search_analysers_material_material_gain_test
