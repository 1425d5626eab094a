// The five-movers of the published directmates: their defender nodes of
// eight plies are the shallowest the scored ordering of Black's replies runs
// at, so every key must still be proven and no other first move.
#include <gtest/gtest.h>

#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace search_defence_ordering_scoring_directmates_slowtest {

namespace {

TEST(PublishedDirectmates, MateInFiveKeysWithScoredReplies) {
    int checked = 0;
    for (const PublishedProblem& p : ReadPublishedDirectmates()) {
        if (p.moves != 5) continue;
        SCOPED_TRACE(p.id + " " + p.fen);
        TSearchFixture f;
        f.SetRoot(p.fen, 9);
        EXPECT_EQ(f.ProvenKeys(), SplitUciList(p.keys));
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

} // namespace

}  // namespace search_defence_ordering_scoring_directmates_slowtest
