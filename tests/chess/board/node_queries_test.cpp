#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "chess/board/node_queries.h"
#include "chess/board/search_data.h"
#include "support/movegen_reference.h"

namespace chess_board_node_queries_test {

namespace {

TEST(NodeQueries, ClampSchedulerLevelsToDepth) {
    TStandaloneBoard b;
    struct Case {
        int rootPlies, flags, n, expected;
    } cases[] = {
        {25, 0, 6, 5}, {25, 0, 4, 4}, {15, 0, 6, 0}, {15, 0, -3, -3}, {16, 0, 6, 0},
        {13, 0, 5, 0}, {16, 0, -2, -2}, {25, 0, 9, 5},
        {25, F112_LONG_PROBLEM, 6, 4}, {25, F112_LONG_PROBLEM, 2, 2}, {17, F112_LONG_PROBLEM, 6, 0},
        {19, F112_LONG_PROBLEM, 6, 1},
    };
    for (const Case& c : cases) {
        b.m_nRootPlies = uint16_t(c.rootPlies);
        b.m_nFlags112 = uint16_t(c.flags);
        EXPECT_EQ(ClampSchedulerLevelsToDepth(b, int16_t(c.n)), c.expected) << c.rootPlies << " " << c.n;
    }
}

TEST(NodeQueries, PlayedNodesAndEffectiveHeuristics) {
    TStandaloneBoard root;
    root.m_nHeuristics = 0x10;
    TChessboard* chain[6];
    TChessboard* prev = &root;
    for (int k = 0; k < 6; ++k) {
        chain[k] = &root.m_pSearchData->m_pStack[20 - k];
        *chain[k] = *prev;
        chain[k]->m_pPrev = prev;
        chain[k]->m_nHeuristics = 0x100u << k;
        prev = chain[k];
    }
    EXPECT_EQ(CountPlayedNodes(chain[5]), 7);
    EXPECT_EQ(CountPlayedNodes(&root), 1);
    EXPECT_EQ(CountPlayedNodes(nullptr), 0);
    EXPECT_EQ(CountPlayedNodes(), 0); // no window: no current board
    static const TChessboard* shown = nullptr;
    SetCurrentBoardHook([] { return shown; });
    shown = chain[2];
    EXPECT_EQ(CountPlayedNodes(), 4);
    SetCurrentBoardHook(nullptr);
    EXPECT_EQ(CountPlayedNodes(), 0);

    EXPECT_EQ(GetEffectiveHeuristics(*chain[5]), 0x100u << 5); // outside a look-up: the node's own
    // Inside a quicker-mate look-up whose search data is shared by the whole
    // chain, the walk goes up two plies at a time as far as it can:
    // [5] -> [3] -> [1] -> root, and [4] -> [2] -> [0] (its parent is the root).
    root.m_pSearchData->m_nQuickerMateNesting = 1;
    EXPECT_EQ(GetEffectiveHeuristics(*chain[5]), root.m_nHeuristics);
    EXPECT_EQ(GetEffectiveHeuristics(*chain[4]), 0x100u);
    // Nodes of an outer search data outside the look-up stop the walk.
    TStandaloneBoard outer;
    chain[1]->m_pSearchData = outer.m_pSearchData;
    EXPECT_EQ(GetEffectiveHeuristics(*chain[5]), 0x100u << 1);
    chain[3]->m_pSearchData = outer.m_pSearchData;
    EXPECT_EQ(GetEffectiveHeuristics(*chain[5]), 0x100u << 3);
    root.m_pSearchData->m_nQuickerMateNesting = 0;
}

} // namespace

}  // namespace chess_board_node_queries_test
