#include "search/heuristics/zugzwang_triangle.h"

#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/heuristics/subproblem_key.h"
#include "solver/suggested_moves.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace {

// Black king a8, the queen's home c6 pinning the rook on b7: the far square
// e4, the side squares a4 (king's file) and e8 (king's rank).
struct Triangle : ::testing::Test {
    TStandaloneBoard node;
    void SetUp() override { Set("k7/1r6/2Q5/8/8/8/8/7K w - - 0 1"); }
    void Set(const char* fen) {
        SetRootFromFEN(node, fen, 9);
        uint8_t* t = node.m_pSearchData->m_aZugzwangTriangle;
        t[0] = uint8_t(Sq("e4"));
        t[1] = uint8_t(Sq("a4"));
        t[2] = uint8_t(Sq("e8"));
        t[3] = uint8_t(Sq("c6"));
        t[4] = uint8_t(Sq("b7"));
        node.m_nHeuristics = SH_ZUGZWANGTRIANGLES;
        node.m_nSubproblemKey = GetSubproblemKey(node);
    }
    std::vector<MoveTuple> Suggested() {
        TMove out[2];
        const uint8_t n = GetSuggestedQueenMoves(node, out);
        return Tuples(out, n);
    }
};

TEST_F(Triangle, FromHomeBothSideSquaresTheKingsRankFirst) {
    EXPECT_EQ(Suggested(), (std::vector<MoveTuple>{M("c6", "e8"), M("c6", "a4")}));
    node.m_pSearchData->m_aZugzwangTriangle[1] = 255;
    node.m_pSearchData->m_aZugzwangTriangle[2] = 255;
    EXPECT_TRUE(Suggested().empty());
    EXPECT_TRUE(node.m_nHeuristics & SH_ZUGZWANGTRIANGLES); // the caller generates as usual
}

TEST_F(Triangle, OffHomeTheQueenGoesOnRound) {
    Set("k7/1r6/8/8/4Q3/8/8/7K w - - 0 1");
    EXPECT_EQ(Suggested(), (std::vector<MoveTuple>{M("e4", "c6")}));
    Set("k7/pr6/8/8/Q7/8/8/7K w - - 0 1");
    EXPECT_EQ(Suggested(), (std::vector<MoveTuple>{M("a4", "e4")}));
}

TEST_F(Triangle, SecondQueenSwitchesTheHeuristicOff) {
    Set("k7/1r6/2Q5/8/8/8/8/Q6K w - - 0 1");
    const uint32_t before = node.m_nSubproblemKey;
    EXPECT_TRUE(Suggested().empty());
    EXPECT_FALSE(node.m_nHeuristics & SH_ZUGZWANGTRIANGLES);
    EXPECT_EQ(node.m_nSubproblemKey, 0u);
    EXPECT_NE(before, 0u);
}

TEST_F(Triangle, SuggestedMovesComeFirstInTheirOrder) {
    TMove list[5] = {Mv("h1", "g1"), Mv("h1", "h2"), Mv("c6", "a4"), Mv("c6", "c5"), Mv("c6", "e8")};
    PutSuggestedMovesFirst(&node, 5, list);
    EXPECT_EQ(Tuples(list, 5), (std::vector<MoveTuple>{M("c6", "e8"), M("c6", "a4"), M("h1", "g1"),
                                                       M("h1", "h2"), M("c6", "c5")}));
}

} // namespace
