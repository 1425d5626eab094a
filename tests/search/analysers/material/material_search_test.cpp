// The material-counting searches: a won bishop, the end of a line in mate or
// stalemate, the promotion credits of the two searches, a reply that ends
// White's win, and the static capture estimate in check.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/pawns/promotion_gain.h"
#include "search/analysers/material/material_search.h"
#include "search/forcing/short_forcing_searches.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_analysers_material_material_search_test {

namespace {

TEST(MaterialSearch, RookWinsTheLooseBishop) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "6k1/8/8/b7/8/8/8/R5K1 w - - 0 1", 9);
    EXPECT_TRUE(CanWhiteWinMaterial(node, 3, 2, 0, -1));
    EXPECT_FALSE(CanWhiteWinMaterial(node, 3, 4, 0, -1));
    TMove list[256];
    EXPECT_EQ(FindMaterialWinningMoves(node, 1, 3, 0, list), 1);
    EXPECT_EQ(list[0].from, Sq("a1"));
    EXPECT_EQ(list[0].to, Sq("a5"));
}

// Black's only reply to e2-e4 is d4xe3 en passant, with check; Kxe3 wins the
// pawn back. The en-passant capture debits the pawn it took, so White ends
// level, not one up.
TEST(MaterialSearch, EnPassantReplyDebitsItsPawn) {
    AfterMove line("8/8/8/8/3p4/3P4/4PK1p/7k w - - 0 1", "e2-e4");
    EXPECT_TRUE(CanWhiteWinMaterial(*line.node, 2, 0, 0, -1));
    EXPECT_FALSE(CanWhiteWinMaterial(*line.node, 2, 1, 0, -1));
}

TEST(MaterialSearch, BlackPlyEndsInMateOrStalemate) {
    TStandaloneBoard mated, stalemated;
    SetRootFromFEN(mated, "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 8);
    SetRootFromFEN(stalemated, "7k/5Q2/7K/8/8/8/8/8 b - - 0 1", 8);
    EXPECT_TRUE(CanWhiteWinMaterial(mated, 2, 2, 0, -1));
    EXPECT_FALSE(CanWhiteWinMaterial(stalemated, 2, 2, 0, -1));
    EXPECT_TRUE(CanWhiteWinMaterialAgainstEveryReply(mated, 1, -1));
    EXPECT_FALSE(CanWhiteWinMaterialAgainstEveryReply(stalemated, 1, -1));
}

// Near the end of the node stack a deep search has no records left to build
// on: the answer is false at once instead of a write past the stack.
TEST(MaterialSearch, AgainstEveryReplyStaysWithinThePliesLeft) {
    // Kg8 Qa8 mates: three plies below the reply need four records.
    for (const int plies : {1, 2, 3, 4}) {
        TStandaloneBoard node;
        SetRootFromFEN(node, "7k/8/6K1/8/8/8/8/Q7 b - - 0 1", plies);
        EXPECT_EQ(CanWhiteWinMaterialAgainstEveryReply(node, 3, 2), plies == 4) << plies;
    }
    // The material count does not need the plies the position has left, only
    // records to play on: two plies hold Black's reply and White's capture
    // (Rxa8 after any king move). Only the corner test at the last White ply
    // needs two records more; where they are missing that test alone is left
    // out, and a capture that wins at once still answers.
    struct Case {
        const char* fen;
        int plies, depth, corner;
        bool expected;
    } cases[] = {
        {"b6k/1p6/1P6/8/8/8/8/R3K3 b - - 0 1", 2, 1, -1, true},
        {"b6k/1p6/1P6/8/8/8/8/R3K3 b - - 0 1", 4, 3, -1, true},
        {"b6k/1p6/1P6/8/8/8/8/R3K3 b - - 0 1", 2, 1, 2, true},
        {"b6k/1p6/1P6/8/8/8/8/R3K3 b - - 0 1", 4, 1, 2, true},
        {"b7/1p6/1P6/8/2k5/8/8/R3K3 b - - 0 1", 2, 1, -1, true},
        {"b7/1p6/1P6/8/2k5/8/8/R3K3 b - - 0 1", 2, 1, 2, true},
        {"b7/1p6/1P6/8/2k5/8/8/R3K3 b - - 0 1", 2, 1, 3, true},
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, c.plies);
        EXPECT_EQ(CanWhiteWinMaterialAgainstEveryReply(node, c.depth, int8_t(c.corner)), c.expected)
            << c.fen << " " << c.plies << " " << c.depth << " " << c.corner;
    }
}

TEST(MaterialSearch, QueenPromotionCreditsSixOrEight) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "k7/4P3/8/8/8/8/8/K7 w - - 0 1", 9);
    EXPECT_TRUE(CanWhiteWinMaterial(node, 1, 6, 0, -1));
    EXPECT_FALSE(CanWhiteWinMaterial(node, 1, 7, 0, -1));
    TMove list[256];
    EXPECT_EQ(FindMaterialWinningMoves(node, 1, 8, 0, list), 1);
    EXPECT_EQ(list[0].Kind(), PROMO_QUEEN);
    EXPECT_EQ(FindMaterialWinningMoves(node, 1, 9, 0, list), 0);
    EXPECT_EQ(FindMaterialWinningMoves(node, 1, 8, 0, nullptr), 1);
}

TEST(MaterialSearch, ReplyEndingWhitesWinRefutes) {
    // Black takes the last white pawn: White can no longer win.
    TStandaloneBoard node;
    SetRootFromFEN(node, "8/8/8/8/8/1k6/2P5/K7 b - - 0 1", 8);
    EXPECT_FALSE(CanWhiteWinMaterial(node, 2, -10, 0, -1));
    EXPECT_FALSE(IsBlackPieceLostAfterEveryReply(node));
}

TEST(MaterialSearch, BestBlackCaptureInDoubleCheckIsTheKings) {
    // Double check by the bishop on b7 and the rook on a1; the king takes the
    // undefended bishop.
    TStandaloneBoard node;
    SetRootFromFEN(node, "k7/1B6/8/8/8/8/8/R3K3 b - - 0 1", 8);
    ASSERT_EQ(node.m_chBlackCheck, 64);
    EXPECT_EQ(GetBestBlackCaptureValue(node), 3);
    // Without check the white pawns never count.
    TStandaloneBoard quiet;
    SetRootFromFEN(quiet, "k7/8/8/8/8/2p5/1P6/2K5 b - - 0 1", 8);
    EXPECT_EQ(GetBestBlackCaptureValue(quiet), 0);
}

// A black pawn marked as blocked (0xA2) is still a pawn: it may take and
// promote on the first rank, only its push is barred.
TEST(MaterialSearch, BlockedBlackPawnPromotesOnlyByCapture) {
    struct Case {
        const char* fen;
        bool blocked;
        bool expectGain;
    } const cases[] = {
        {"7k/8/8/8/8/8/1p6/R6K w - - 0 1", false, true},
        {"7k/8/8/8/8/8/1p6/R6K w - - 0 1", true, true},
        {"7k/8/8/8/8/8/1p6/7K w - - 0 1", false, true},
        {"7k/8/8/8/8/8/1p6/7K w - - 0 1", true, false},
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 9);
        if (c.blocked) node.m_aBoard[Sq("b2")] = BP | BLOCKED_PAWN_MARK;
        EXPECT_EQ(GetBestBlackPromotionGain(node) > 0, c.expectGain) << c.fen << " " << c.blocked;
    }
}

TEST(MaterialSearch, EnPassantCaptureOfTheDoubleStepper) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/8/8/8/5p2/8/4P3/4K2k w - - 0 1", 9);
    MadeMove step = PlayWhite(root, Mv("e2", "e4"));
    ASSERT_EQ(step.result, 1);
    EXPECT_TRUE(CanBlackTakeOnSquare(*step.node, 4, 3));
    EXPECT_FALSE(CanBlackTakeOnSquare(root, 4, 1));
}

TEST(MaterialSearch, WinLeavingBlackWithoutAnOfficer) {
    // Qxd5+ takes Black's last officer; with a bishop left on h8 the same
    // win leaves Black a piece and does not count.
    TStandaloneBoard node;
    SetRootFromFEN(node, "k7/8/8/3n4/8/8/8/K2Q4 w - - 0 1", 9);
    EXPECT_TRUE(CanWhiteWinMaterialLeavingBlackBare(node, 1, 3, 0));
    EXPECT_FALSE(CanWhiteWinMaterialLeavingBlackBare(node, 1, 4, 0)); // not enough
    SetRootFromFEN(node, "k6b/8/8/3n4/8/8/8/K2Q4 w - - 0 1", 9);
    EXPECT_FALSE(CanWhiteWinMaterialLeavingBlackBare(node, 3, 3, 0));
    EXPECT_EQ(FindMaterialWinningMoves(node, 1, 3, 0, nullptr), 0); // the lead falls short of 11 as well
}

TEST(MaterialSearch, TheLastMoveNearTheEdgeNeedsEveryReplyToLoseAPiece) {
    // On White's last move near the edge Black's material must be lost
    // whatever Black replies: after Qf4 both knight moves hang the knight,
    // while with the rook on h2 no White move leaves it en prise after every reply.
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/2K5/1P6/5Q2/8/8/8/7n w - - 0 1", 9);
    EXPECT_TRUE(CanWhiteWinMaterialWithGainingMove(root, 1, 3, 0, 2));
    // The knight's move and White's capture need two records below the
    // position after Qf4: with one ply left they are not there and the test
    // is left out rather than played past the node stack.
    for (const int plies : {1, 3}) {
        SetRootFromFEN(root, "k7/2K5/1P6/5Q2/8/8/8/7n w - - 0 1", plies);
        EXPECT_EQ(CanWhiteWinMaterialWithGainingMove(root, 1, 3, 0, 2), plies == 3) << plies;
    }
    SetRootFromFEN(root, "k7/8/8/4n3/8/8/7R/2K5 w - - 0 1", 9);
    EXPECT_FALSE(CanWhiteWinMaterialWithGainingMove(root, 1, 3, 0, 2));
}

// The ordering's material searches give up at a stop aimed at this thread, or
// at its abandon, answering "nothing won"; a stop aimed at another thread
// leaves them as they were.
TEST(MaterialSearch, GivesUpAtAStopOrAnAbandon) {
    TSearchFixture f;
    // Every king move loses the bishop to Rxa8.
    TChessboard& node = f.SetRoot("b6k/1p6/1P6/8/8/8/8/R3K3 b - - 0 1", 4);
    ASSERT_TRUE(CanWhiteWinMaterialAgainstEveryReply(node, 3, -1));
    f.problem.m_nControl = 3;
    f.problem.m_shControlThreadNo = -1;
    EXPECT_FALSE(CanWhiteWinMaterialAgainstEveryReply(node, 3, -1));
    f.problem.m_shControlThreadNo = int16_t(f.data->m_shThreadNo + 1);
    EXPECT_TRUE(CanWhiteWinMaterialAgainstEveryReply(node, 3, -1));
    f.problem.m_nControl = 0;
    f.problem.m_shControlThreadNo = -1;
    f.data->m_nSuspendState = 2;
    EXPECT_FALSE(CanWhiteWinMaterialAgainstEveryReply(node, 3, -1));
    f.data->m_nSuspendState = 0;
    EXPECT_TRUE(CanWhiteWinMaterialAgainstEveryReply(node, 3, -1));
}

} // namespace

}  // namespace search_analysers_material_material_search_test
