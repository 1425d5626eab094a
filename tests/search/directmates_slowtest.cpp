// The four-movers of the published directmates: every key proven, no other
// first move, and no mate in three where the problem is shortest.
#include <gtest/gtest.h>

#include "search/findmate/findmate_levels.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace search_directmates_slowtest {

namespace {

TEST(PublishedDirectmates, MateInFourKeys) {
    int checked = 0;
    for (const PublishedProblem& p : ReadPublishedDirectmates()) {
        if (p.moves != 4) continue;
        SCOPED_TRACE(p.id + " " + p.fen);
        TSearchFixture f;
        f.SetRoot(p.fen, 7);
        EXPECT_EQ(f.ProvenKeys(), SplitUciList(p.keys));
        if (p.shortest) {
            f.SetRoot(p.fen, 5);
            EXPECT_EQ(Attack(f.root), 0);
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

} // namespace

}  // namespace search_directmates_slowtest
