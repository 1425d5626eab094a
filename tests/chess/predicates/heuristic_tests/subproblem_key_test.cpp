#include "chess/predicates/heuristic_tests/subproblem_key.h"

#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace chess_predicates_heuristic_tests_subproblem_key_test {

namespace {

struct KeyNode {
    TStandaloneBoard node;
    TSearchData& sd;
    KeyNode() : sd(*(SetRootFromFEN(node, "4k3/8/8/8/8/8/8/4K2R w - - 0 1", 5), node.m_pSearchData)) {
        sd.m_bApplyDLFUDynamically = 0;
        sd.m_bEdgeStrict = 0;
    }
    uint32_t Key(uint32_t word) {
        node.m_nHeuristics = word;
        return GetSubproblemKey(node);
    }
};

TEST(SubproblemKey, EmptyWordAndParameterFreeBits) {
    KeyNode k;
    k.sd.m_bApplyDLFUDynamically = 1;
    k.sd.m_bEdgeStrict = 1;
    EXPECT_EQ(k.Key(0), 0u);
    EXPECT_EQ(k.Key(SH_AREKINGSNEAR), 1u);
    k.sd.m_bApplyDLFUDynamically = 0;
    EXPECT_EQ(k.Key(SH_AREKINGSNEAR), 0u);
}

TEST(SubproblemKey, StrictEdgeCountsUnlessSuspended) {
    KeyNode k;
    k.sd.m_bApplyDLFUDynamically = 1;
    k.sd.m_bEdgeStrict = 1;
    EXPECT_EQ(k.Key(SH_KEEPKINGONTHEEDGE), 24u);
    k.node.m_nFlags114 |= 0x8000;
    EXPECT_EQ(k.Key(SH_KEEPKINGONTHEEDGE), 16u);
}

TEST(SubproblemKey, ForcedMateModeVerificationAndCustom) {
    KeyNode k;
    k.sd.m_nFFMMode = 3;
    k.sd.m_bFFMCustom = 0;
    k.sd.m_bFFMPreliminary = 0;
    const struct {
        int8_t verify;
        uint8_t custom;
        uint32_t key;
    } rows[] = {{1, 0, 22}, {0, 0, 20}, {-1, 0, 18}, {1, 1, 30}};
    for (const auto& r : rows) {
        k.sd.m_nVerifyHeuristics = r.verify;
        k.sd.m_bFFMCustom = r.custom;
        EXPECT_EQ(k.Key(SH_FINDFORCEDMATE), r.key) << int(r.verify) << " " << int(r.custom);
    }
    k.sd.m_bFFMCustom = 0;
    k.sd.m_nFFMMode = 0;
    k.sd.m_nVerifyHeuristics = 0;
    EXPECT_EQ(k.Key(SH_FINDFORCEDMATE), 0xFFFFFFE4u); // wraps below zero
    k.sd.m_nFFMMode = 3;
    k.sd.m_nVerifyHeuristics = 1;
    k.sd.m_bApplyDLFUDynamically = 1;
    EXPECT_EQ(k.Key(SH_FINDFORCEDMATE), 150u);
    k.sd.m_bFFMPreliminary = 1;
    EXPECT_EQ(k.Key(SH_FINDFORCEDMATE), 151u);
}

// A pawn marked as blocked is one of the pawns: left out of the numbering
// unless pawns count, as the pawn count of the marker's shift has it.
TEST(SubproblemKey, FigureListMadeAtTheRoot) {
    for (const bool marked : {false, true}) {
        KeyNode k;
        TChessboard ref = BoardWithPieces("Ke1 ra8 nb8 pa7 pb7 ke8");
        if (marked) ref.m_aBoard[Sq("a7")] |= BLOCKED_PAWN_MARK;
        k.sd.m_pRootBoard = &ref;
        k.sd.m_bUnblockAtRoot = 1;
        k.sd.m_bUnblockEff = 0;
        k.sd.m_nUnblockFigures = 1;
        k.sd.m_aUnblockSquares[0] = uint8_t(Sq("b8"));
        k.sd.m_nUnblockReleased = 0;
        EXPECT_EQ(k.Key(SH_DONTLETFIGUREUNBLOCK), 20u) << marked; // pawns not counted
        k.sd.m_nUnblockReleased = 1;
        EXPECT_EQ(k.Key(SH_DONTLETFIGUREUNBLOCK), 80u) << marked; // pawns counted
        // An empty list is the marker bit alone, plus one with "EFF".
        k.sd.m_nUnblockFigures = 0;
        k.sd.m_nUnblockReleased = 0;
        EXPECT_EQ(k.Key(SH_DONTLETFIGUREUNBLOCK), 16u) << marked;
        k.sd.m_bUnblockEff = 1;
        EXPECT_EQ(k.Key(SH_DONTLETFIGUREUNBLOCK), 18u) << marked;
    }
}

TEST(SubproblemKey, EightMovedFiguresShiftModuloThirtyTwo) {
    KeyNode k;
    TChessboard ref = BoardWithPieces("Ke1 ra8 ke8");
    k.sd.m_pRootBoard = &ref;
    k.sd.m_bUnblockAtRoot = 0;
    k.sd.m_bUnblockEff = 0;
    k.sd.m_nUnblockReleased = 0;
    k.sd.m_nUnblockFigures = 8;
    uint64_t f = 0;
    for (int i = 0; i < 8; ++i) {
        k.sd.m_aUnblockOrigins[i] = uint8_t(Sq("a8"));
        k.sd.m_aUnblockSquares[i] = uint8_t(i + 1);
        f = f * 64 + uint64_t(i + 1);
    }
    // U = bit 0 (a8 is the first black piece); shifted by 49 mod 32 = 17.
    const uint32_t u = (1u << 17) + uint32_t(f);
    EXPECT_EQ(k.Key(SH_DONTLETFIGUREUNBLOCK), u * 2);
}

TEST(SubproblemKey, NoneSquaresAddMinusOne) {
    KeyNode k;
    k.sd.m_nKeyWhiteFigureSquare = 255;
    EXPECT_EQ(k.Key(SH_KEYWHITEFIGURE), 0xFFFFFFFFu);
    k.sd.m_aZugzwangTriangle[3] = 255;
    k.sd.m_aZugzwangTriangle[4] = 255;
    EXPECT_EQ(k.Key(SH_ZUGZWANGTRIANGLES), uint32_t(-64 - 1));
    k.sd.m_nNearCornerParam = -2;
    EXPECT_EQ(k.Key(SH_KEEPKINGNEARCORNER), 0u);
    k.sd.m_nNearCornerParam = 5;
    EXPECT_EQ(k.Key(SH_KEEPKINGNEARCORNER), 6u);
}

} // namespace

}  // namespace chess_predicates_heuristic_tests_subproblem_key_test
