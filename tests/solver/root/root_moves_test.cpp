#include "solver/root/root_moves.h"

#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace solver_root_root_moves_test {

namespace {

// The automatic heuristics are dropped before a root move's child is tested
// with the sea-snake heuristic; a child that carries neither keeps its word
// and its stored key, whatever that key is.
TEST(ClearAutoHeuristicsBeforeSolving, TouchesOnlyTheBitsItDrops) {
    struct Case {
        uint32_t word;
        uint32_t left;
    };
    const Case cases[] = {
        {SH_SEASNAKE, SH_SEASNAKE},
        {SH_SEASNAKE | SH_KEYWHITEFIGURE, SH_SEASNAKE},
        {SH_SEASNAKE | SH_FINDFORCEDMATE, SH_SEASNAKE},
        {SH_SEASNAKE | SH_KEYWHITEFIGURE | SH_FINDFORCEDMATE, SH_SEASNAKE},
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, "4k3/8/8/8/8/8/8/4K2R w - - 0 1", 5);
        node.m_pSearchData->m_bApplyDLFUDynamically = 1;
        node.m_nHeuristics = c.word;
        constexpr uint32_t kStale = 0xABCD1234u;
        node.m_nSubproblemKey = kStale;
        ClearAutoHeuristicsBeforeSolving(&node);
        EXPECT_EQ(node.m_nHeuristics, c.left) << std::hex << c.word;
        if (c.word == c.left)
            EXPECT_EQ(node.m_nSubproblemKey, kStale) << std::hex << c.word;
        else
            EXPECT_EQ(node.m_nSubproblemKey, GetSubproblemKey(node)) << std::hex << c.word;
    }
}

} // namespace

} // namespace solver_root_root_moves_test
