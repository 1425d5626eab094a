// With the heuristics word 0 the special-heuristics test still judges every
// black reply of the passes below stage 2: the checkmated-White test always,
// the material cut-offs from six plies at the root on. Its proofs must not
// lose a key: the solving road finds every published key of the mates in
// three and four.
#include <gtest/gtest.h>

#include <set>

#include "problems/problem.h"
#include "solver/root/root_driver.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace search_heuristics_branches_position_test_slowtest {

namespace {

std::set<std::string> Uci(const TMoveList& keys) {
    std::set<std::string> set;
    for (const TMove& m : keys)
        set.insert(TSearchFixture::MoveText(m));
    return set;
}

void CheckSolvingRoad(int moves) {
    int solved = 0;
    for (const PublishedProblem& p : ReadPublishedDirectmates()) {
        if (p.moves != moves) continue;
        SCOPED_TRACE(p.id + " " + p.fen);
        TSearchFixture fx;
        fx.problem.m_nSolveMode = 2;
        fx.problem.m_ResultRegister.m_bNoFiles = 1;
        fx.SetRoot(p.fen, uint16_t(2 * moves - 1), 1, 0);
        TMoveList keys;
        const int8_t result = StartSolving(fx.root, fx.root->m_nPlies, &keys, 0, false, true, false, true, 1);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(Uci(keys), SplitUciList(p.keys));
        ++solved;
    }
    EXPECT_GT(solved, 0);
}

TEST(SpecialHeuristicsTestOnTheSolvingRoad, MateInThreeKeys) {
    CheckSolvingRoad(3);
}

TEST(SpecialHeuristicsTestOnTheSolvingRoad, MateInFourKeys) {
    CheckSolvingRoad(4);
}

// The FindMate levels below stage 2 prove exactly the published keys.
TEST(SpecialHeuristicsTestOnTheSolvingRoad, ProvenKeysInTheFirstPass) {
    for (const PublishedProblem& p : ReadPublishedDirectmates()) {
        if (p.moves < 3 || p.moves > 4) continue;
        SCOPED_TRACE(p.id + " " + p.fen);
        TSearchFixture f;
        f.SetRoot(p.fen, uint16_t(2 * p.moves - 1), 0, 0);
        EXPECT_EQ(f.ProvenKeys(), SplitUciList(p.keys));
    }
}

} // namespace

}  // namespace search_heuristics_branches_position_test_slowtest
