// The short forced-mate search against published problems.
#include <gtest/gtest.h>

#include "search/analysers/searches/forced_win.h"

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/shared_data.h"

namespace search_analysers_searches_target_win_test {

namespace {

TEST(TargetWin, ForcedMateWithinPliesOnPublishedProblems) {
    // Depth 1 or 2 finds a mate in one, 3 a mate in two; a shortest problem
    // of n moves has no mate within 2n - 3 plies but one within 2n - 1.
    const std::vector<PublishedProblem> problems = ReadPublishedDirectmates();
    ASSERT_FALSE(problems.empty());
    int checked = 0;
    for (const PublishedProblem& p : problems) {
        if (p.moves < 1 || p.moves > 3 || !p.shortest) continue;
        TStandaloneBoard node;
        SetRootFromFEN(node, p.fen, 2 * p.moves - 1);
        EXPECT_FALSE(SearchForcedWin(node, 0)) << p.id;
        EXPECT_TRUE(SearchForcedWin(node, 2 * p.moves - 1)) << p.id;
        if (p.moves > 1) {
            EXPECT_FALSE(SearchForcedWin(node, 2 * p.moves - 3)) << p.id;
        }
        ++checked;
    }
    EXPECT_GT(checked, 60);
}

} // namespace

}  // namespace search_analysers_searches_target_win_test
