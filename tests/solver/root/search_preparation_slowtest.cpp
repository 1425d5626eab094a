// The solving road with the root preparation choosing the special heuristics:
// stopping at the first key, every key it reports is a published one.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "problems/problem.h"
#include "solver/root/root_driver.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace solver_root_search_preparation_slowtest {

namespace {

TEST(SearchPreparationOnTheSolvingRoad, FirstKeysAreTrueKeysOfMatesInFourAndFive) {
    int solved = 0;
    for (const PublishedProblem& p : ReadPublishedDirectmates()) {
        if (p.moves < 4) continue; // below seven plies the root is not prepared
        SCOPED_TRACE(p.id + " " + p.fen);
        TSearchFixture fx;
        fx.problem.m_nSolveMode = 1;
        fx.problem.m_ResultRegister.m_bNoFiles = 1;
        fx.SetRoot(p.fen, uint16_t(2 * p.moves - 1), 1, 0);
        TMoveList keys;
        const int8_t result = StartSolving(fx.root, fx.root->m_nPlies, &keys, 0, false, true, false, true, 1);
        EXPECT_EQ(result, 1);
        ASSERT_FALSE(keys.empty());
        const std::set<std::string> published = SplitUciList(p.keys);
        for (const TMove& m : keys)
            EXPECT_TRUE(published.count(TSearchFixture::MoveText(m))) << TSearchFixture::MoveText(m);
        ++solved;
    }
    EXPECT_GT(solved, 40);
}

} // namespace

}  // namespace solver_root_search_preparation_slowtest
