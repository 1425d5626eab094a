#include "problems/special_heuristics_names.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "problems/problem.h"

namespace problems_special_heuristics_names_test {

namespace {

TEST(SpecialHeuristicNames, SingleNamedBitsOnly) {
    EXPECT_STREQ(GetSpecialHeuristicName(0x100), "...");
    EXPECT_STREQ(GetSpecialHeuristicName(0), "...");
    EXPECT_STREQ(GetSpecialHeuristicName(0x3), "...");
    EXPECT_STREQ(GetSpecialHeuristicName(0x20000000), "...");
    EXPECT_STREQ(GetSpecialHeuristicName(0x200000), "SH_3MOVESTOMATE");
    EXPECT_STREQ(GetSpecialHeuristicName(0x4000), "SH_SAVEQUEEN/ROOK");
}

TEST(SpecialHeuristicNames, SquareTexts) {
    EXPECT_EQ(Square2String(0), "A1");
    EXPECT_EQ(Square2String(63), "H8");
    EXPECT_EQ(Square2String(64), "");
    EXPECT_EQ(Square2String(200, ""), "");
    EXPECT_EQ(Square2String(255, "x"), "x");
}

class HeuristicParams : public testing::Test {
  protected:
    HeuristicParams() : sd(*board.m_pSearchData) { board.m_pProblem = &problem; }
    std::string Params(uint32_t bit) { return GetSpecialHeuristicParams(bit, &board); }
    TStandaloneBoard board;
    TChessProblem problem;
    TSearchData& sd;
};

TEST_F(HeuristicParams, EdgeHeuristicsAndTheirRelaxationGroup) {
    sd.m_bEdgeStrict = 1;
    EXPECT_EQ(Params(SH_KEEPKINGONTHEEDGE), "STRICT");
    sd.m_bEdgeAlmostStrict = 1;
    EXPECT_EQ(Params(SH_KEEPKINGONTHEEDGE), "ALMOST_STRICT");
    sd.m_bEdgeAlmostStrict = 0;
    // Three captures, pawns not counted, the group not restricted: two commas.
    sd.m_nWithinEdgeC = 3;
    sd.m_bWithinEdgeCPlain = 0;
    sd.m_bWithinEdgeNoParams = 0;
    EXPECT_EQ(Params(SH_KEEPKINGONTHEEDGE), "STRICT,,C3f");
    sd.m_bWithinEdgeNoParams = 1;
    EXPECT_EQ(Params(SH_KEEPKINGONTHEEDGE), "STRICT");
    EXPECT_EQ(Params(SH_KEEPKINGWITHINEXTEDGE), "C3f"); // the extended edge shows it regardless
    sd.m_nWithinEdgeC = 0;
    sd.m_bEdgeStrict = 0;
    sd.m_bEdgeInclCorner = 1;
    EXPECT_EQ(Params(SH_KEEPKINGONTHEEDGE), "incl.corner");
    sd.m_bEdgeInclCorner = 0;
    sd.m_nWithinEdgeD = 3;
    sd.m_shEdgeLeavePly = 17;
    EXPECT_EQ(Params(SH_KEEPKINGWITHINEXTEDGE), "D3,M17");
}

TEST_F(HeuristicParams, OtherBits) {
    sd.m_bUnblockEff = 1;
    sd.m_nUnblockFigures = 0;
    EXPECT_EQ(Params(SH_DONTLETFIGUREUNBLOCK), "EFF");
    sd.m_bUnblockEff = 0;
    sd.m_nUnblockFigures = 2;
    sd.m_aUnblockSquares[0] = 49; // b7
    sd.m_aUnblockSquares[1] = 54; // g7
    EXPECT_EQ(Params(SH_DONTLETFIGUREUNBLOCK), "B7,G7");
    sd.m_nFFMMode = 1;
    sd.m_bFFMPreliminary = sd.m_bFFMCustom = 0;
    EXPECT_EQ(Params(SH_FINDFORCEDMATE), "");
    sd.m_nFFMMode = 6;
    sd.m_bFFMPreliminary = sd.m_bFFMCustom = 1;
    EXPECT_EQ(Params(SH_FINDFORCEDMATE), "#2+-Preliminary-Custom");
    sd.m_nNearCornerParam = -2;
    EXPECT_EQ(Params(SH_KEEPKINGNEARCORNER), "2M");
    sd.m_nNearCornerParam = 3;
    EXPECT_EQ(Params(SH_KEEPKINGNEARCORNER), "3S");
    problem.m_shKeyDiagonal = int16_t(0x3F00);
    EXPECT_EQ(Params(SH_KEYDIAGONAL), "A1-H8");
    problem.m_shKeyDiagonal = int16_t(0xFF00);
    EXPECT_EQ(Params(SH_KEYDIAGONAL), "A1-");
    EXPECT_EQ(Params(SH_AREKINGSNEAR), "");
    EXPECT_EQ(GetSpecialHeuristicParams(SH_KEEPKINGNEARCORNER, nullptr), "");
}

// The sea-snake text: approach and turn-back squares, the comma kept when a
// square is empty, and the description's count behind a comma when positive.
TEST_F(HeuristicParams, SeaSnakeSquaresAndCount) {
    ClearSeaSnakeRecord(sd.m_SeaSnake);
    sd.m_SeaSnake.m_chApproachSquare = 19; // d3
    EXPECT_EQ(Params(SH_SEASNAKE), "D3,");
    sd.m_SeaSnake.m_chTurnBackSquare = 63;
    EXPECT_EQ(Params(SH_SEASNAKE), "D3,H8");
    sd.m_SeaSnake.m_nPendulumSquares = 5;
    EXPECT_EQ(Params(SH_SEASNAKE), "D3,H8,5");
    sd.m_SeaSnake.m_chApproachSquare = NO_SQUARE;
    EXPECT_EQ(Params(SH_SEASNAKE), ",H8,5");
}

TEST_F(HeuristicParams, TextOfTheActiveHeuristics) {
    board.m_nRelaxStage = 0;
    problem.m_bSafeMode = 0; // quick mode on
    sd.m_bApplyDLFUDynamically = 0;
    board.m_nHeuristics = 0;
    EXPECT_EQ(GetSpecialHeuristicsText(board), " QuickMode (CannotApplyDLFUDynamically)");

    sd.m_bApplyDLFUDynamically = 1;
    problem.m_bSafeMode = 1;
    sd.m_bEdgeStrict = 1;
    sd.m_bEdgeAlmostStrict = 1;
    board.m_nHeuristics = SH_AREKINGSNEAR | SH_KEEPKINGONTHEEDGE;
    EXPECT_EQ(GetSpecialHeuristicsText(board), "SH_AREKINGSNEAR, SH_DONTLETKINGMOVE(excptns)");
    problem.m_bSafeMode = 0;
    board.m_nRelaxStage = 2;
    EXPECT_EQ(GetSpecialHeuristicsText(board), "SH_AREKINGSNEAR, SH_DONTLETKINGMOVE(excptns)");

    sd.m_bEdgeAlmostStrict = 0;
    board.m_nHeuristics = SH_KEEPKINGONTHEEDGE;
    EXPECT_EQ(GetSpecialHeuristicsText(board), "SH_DONTLETKINGMOVE");
    sd.m_bEdgeInclCorner = 1;
    EXPECT_EQ(GetSpecialHeuristicsText(board), "SH_KEEPKINGONTHEEDGE(STRICT,incl.corner)");

    board.m_nHeuristics = 0x100 | SH_ZUGZWANG | SH_AREKINGSNEAR;
    EXPECT_EQ(GetSpecialHeuristicsText(board), "SH_AREKINGSNEAR, ..., SH_ZUGZWANG");
    board.m_nRelaxStage = 1;
    EXPECT_EQ(GetSpecialHeuristicsText(board), "SH_AREKINGSNEAR, ..., SH_ZUGZWANG,  QuickMode");
}

} // namespace

}  // namespace problems_special_heuristics_names_test
