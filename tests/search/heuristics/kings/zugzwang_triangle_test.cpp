#include "search/heuristics/kings/zugzwang_triangle.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "search/findmate/suggested_moves.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_heuristics_kings_zugzwang_triangle_test {

namespace {

// Black king a8, the queen's home c6 pinning the rook on b7: the far square
// e4, the side squares a4 (king's file) and e8 (king's rank); the rook may
// stand on b7 or b8. The pattern position is the root itself.
struct Triangle : ::testing::Test {
    TSearchFixture f;
    TChessboard* b = nullptr;
    void SetUp() override { Set("k7/1r6/2Q5/1N6/8/8/8/7K w - - 0 1"); }
    void Set(const char* fen) {
        b = &f.SetRoot(fen, 3, 2, SH_ZUGZWANGTRIANGLES);
        uint8_t* t = b->m_pSearchData->m_aZugzwangTriangle;
        t[0] = uint8_t(Sq("e4"));
        t[1] = uint8_t(Sq("a4"));
        t[2] = uint8_t(Sq("e8"));
        t[3] = uint8_t(Sq("c6"));
        t[4] = uint8_t(Sq("b7"));
        t[5] = uint8_t(Sq("b8"));
        t[6] = 255;
        std::copy(b->m_aBoard, b->m_aBoard + 64, b->m_pSearchData->m_aZugzwangReferenceBoard);
        b->m_nSubproblemKey = GetSubproblemKey(*b);
    }
    std::vector<MoveTuple> Suggested() {
        TMove out[2];
        const uint8_t n = GetSuggestedQueenMoves(*b, out);
        return Tuples(out, n);
    }
};

TEST_F(Triangle, FromHomeBothSideSquaresTheKingsRankFirst) {
    // After Qe8+ the knight b5 holds a7: Rb8 is the only reply and keeps the
    // pattern, so the move to the king's rank stays first.
    EXPECT_EQ(Suggested(), (std::vector<MoveTuple>{M("c6", "e8"), M("c6", "a4")}));
    b->m_pSearchData->m_aZugzwangTriangle[1] = 255;
    b->m_pSearchData->m_aZugzwangTriangle[2] = 255;
    EXPECT_TRUE(Suggested().empty());
    EXPECT_TRUE(b->m_nHeuristics & SH_ZUGZWANGTRIANGLES); // the caller generates as usual
}

TEST_F(Triangle, AFailingFirstMoveIsSwapped) {
    // Without the knight Ka7 leaves the pattern and White has no mate in one
    // ply after it: the move to the king's file comes first.
    Set("k7/1r6/2Q5/8/8/8/8/7K w - - 0 1");
    EXPECT_EQ(Suggested(), (std::vector<MoveTuple>{M("c6", "a4"), M("c6", "e8")}));
}

TEST_F(Triangle, OffHomeTheQueenGoesOnRound) {
    Set("k7/1r6/8/8/4Q3/8/8/7K w - - 0 1");
    EXPECT_EQ(Suggested(), (std::vector<MoveTuple>{M("e4", "c6")}));
    Set("k7/pr6/8/8/Q7/8/8/7K w - - 0 1");
    EXPECT_EQ(Suggested(), (std::vector<MoveTuple>{M("a4", "e4")}));
}

TEST_F(Triangle, SecondQueenSwitchesTheHeuristicOff) {
    Set("k7/1r6/2Q5/8/8/8/8/6QK w - - 0 1");
    const uint32_t before = b->m_nSubproblemKey;
    EXPECT_TRUE(Suggested().empty());
    EXPECT_FALSE(b->m_nHeuristics & SH_ZUGZWANGTRIANGLES);
    EXPECT_EQ(b->m_nSubproblemKey, 0u);
    EXPECT_NE(before, 0u);
}

TEST_F(Triangle, SuggestedMovesComeFirstInTheirOrder) {
    TMove list[5] = {Mv("h1", "g1"), Mv("h1", "h2"), Mv("c6", "a4"), Mv("c6", "c5"), Mv("c6", "e8")};
    PutSuggestedMovesFirst(b, 5, list);
    EXPECT_EQ(Tuples(list, 5), (std::vector<MoveTuple>{M("c6", "e8"), M("c6", "a4"), M("h1", "g1"),
                                                       M("h1", "h2"), M("c6", "c5")}));
}

} // namespace

}  // namespace search_heuristics_kings_zugzwang_triangle_test
