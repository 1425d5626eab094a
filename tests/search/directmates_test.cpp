// The FindMate levels against published directmates with every key found by an
// independent solver: with the heuristics word 0 in the pass without
// heuristics the search is exact, so the first moves it proves are the keys.
#include <gtest/gtest.h>

#include "search/findmate/findmate_levels.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace search_directmates_test {

namespace {

void CheckProblems(int moves) {
    int checked = 0;
    for (const PublishedProblem& p : ReadPublishedDirectmates()) {
        if (p.moves != moves) continue;
        SCOPED_TRACE(p.id + " " + p.fen);
        TSearchFixture f;
        f.SetRoot(p.fen, uint16_t(2 * moves - 1));
        EXPECT_EQ(f.ProvenKeys(), SplitUciList(p.keys));
        if (p.shortest && moves >= 2) {
            f.SetRoot(p.fen, uint16_t(2 * moves - 3));
            EXPECT_EQ(Attack(f.root), 0);
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(PublishedDirectmates, MateInOneKeys) {
    CheckProblems(1);
}
TEST(PublishedDirectmates, MateInTwoKeys) {
    CheckProblems(2);
}
TEST(PublishedDirectmates, MateInThreeKeys) {
    CheckProblems(3);
}

} // namespace

}  // namespace search_directmates_test
