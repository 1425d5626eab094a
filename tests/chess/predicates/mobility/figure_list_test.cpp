// The figure list of SH_DONTLETFIGUREUNBLOCK changed during a search.
#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mobility/figure_list.h"
#include "support/board_builder.h"
#include "support/node_snapshot.h"

namespace chess_predicates_mobility_figure_list_test {

namespace {

class FigureList : public ::testing::Test {
  protected:
    void SetUp() override {
        PlacePieces(b, "Kh1 ka8 bc8 rh8 ng8");
        b.m_nPlies = 9;
        b.m_nRelaxStage = 0;
        b.m_pSearchData->m_aExtraUnblockSquares.Clear();
        b.m_pSearchData->m_nUnblockFigures = 0;
    }
    TStandaloneBoard b;
};

TEST_F(FigureList, SetKeepAndAsk) {
    const uint8_t squares[3] = {uint8_t(Sq("c8")), uint8_t(Sq("h8")), uint8_t(Sq("g8"))};
    SetDontLetFigureUnblock(b, 3, squares);
    TSearchData& sd = *b.m_pSearchData;
    EXPECT_NE(b.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK, 0u);
    ASSERT_EQ(sd.m_nUnblockFigures, 3);
    EXPECT_EQ(b.m_aFigureSquares[2], Sq("g8"));
    EXPECT_TRUE(IsNextToListedFigure(b, Sq("g8")));
    EXPECT_TRUE(IsNextToListedFigure(b, Sq("d7")));
    EXPECT_FALSE(IsNextToListedFigure(b, Sq("e6")));
    KeepOnlyFigureOn(b, uint8_t(Sq("g8")));
    ASSERT_EQ(sd.m_nUnblockFigures, 1);
    EXPECT_EQ(sd.m_aUnblockSquares[0], Sq("g8"));
    EXPECT_EQ(b.m_aFigureSquares[0], Sq("g8"));
    for (int k = 1; k < 8; ++k) {
        EXPECT_EQ(sd.m_aUnblockSquares[k], 0xFF);
        EXPECT_EQ(sd.m_aUnblockOrigins[k], 0xFF);
        EXPECT_EQ(b.m_aFigureSquares[k], 0xFF);
    }
    EXPECT_FALSE(IsNextToListedFigure(b, Sq("d7")));
    KeepOnlyFigureOn(b, uint8_t(Sq("a1")));
    EXPECT_EQ(sd.m_nUnblockFigures, 0);
    EXPECT_FALSE(IsNextToListedFigure(b, Sq("g8")));
}

TEST_F(FigureList, NothingFromTheSecondRelaxationStage) {
    b.m_nRelaxStage = 2;
    const TNodeSnapshot snapshot(b);
    const uint8_t squares[1] = {uint8_t(Sq("c8"))};
    SetDontLetFigureUnblock(b, 1, squares);
    EXPECT_EQ(snapshot.Differences(b), "");
    EXPECT_EQ(b.m_pSearchData->m_nUnblockFigures, 0);
}

} // namespace

}  // namespace chess_predicates_mobility_figure_list_test
