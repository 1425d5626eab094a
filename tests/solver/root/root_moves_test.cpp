#include "solver/root/root_moves.h"

#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/evasions.h"
#include "chess/predicates/checks/white_checks.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace solver_root_root_moves_test {

namespace {

// The root lists of one ply: in check, the root-move solver's list is the
// evasions, whatever the plies; the single-thread driver's is White's checks
// in the checking-move generator's order, score bytes cleared.
TEST(RootMoveLists, OnePlyInCheckAndTheChecks) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "4k3/8/8/8/8/8/4r3/R3K3 w - - 0 1", 1);
    TMove root[kRootGenerationRoom], evasions[kRootGenerationRoom];
    const uint8_t n = GenerateRootMoves(node, root);
    ASSERT_EQ(n, GenerateWhiteEvasions(node, evasions));
    for (uint8_t i = 0; i < n; ++i)
        EXPECT_TRUE(IsSameMove(root[i], evasions[i])) << int(i);

    SetRootFromFEN(node, "k7/4Q3/1K6/8/8/8/8/8 w - - 0 1", 1);
    TMove checks[kRootGenerationRoom], expected[kRootGenerationRoom];
    for (TMove& m : checks)
        m.score = 0x5A;
    const uint8_t c = GenerateRootChecks(node, checks);
    ASSERT_EQ(c, GenerateWhiteChecks(node, expected));
    ASSERT_GT(c, 1);
    EXPECT_EQ(checks[0].from, 52); // Qe7-a3 first
    EXPECT_EQ(checks[0].to, 16);
    for (uint8_t i = 0; i < c; ++i) {
        EXPECT_TRUE(IsSameMove(checks[i], expected[i])) << int(i);
        EXPECT_EQ(checks[i].score, 0) << int(i);
    }
}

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
