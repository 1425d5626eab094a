// The short mate test against playing every move at the White-to-move nodes
// two plies below the first published two-movers: every node with a budget of
// three plies, and a sample with a budget of five.
#include <gtest/gtest.h>

#include "support/mate_checks.h"
#include "support/shared_data.h"

namespace search_defence_short_mate_slowtest {

namespace {

TEST(ShortMateSlow, WhiteNodesBelowTwoMovers) {
    int trees = 0;
    for (const auto& p : ReadPublishedDirectmates()) {
        if (p.moves != 2 || trees++ == 4) continue;
        ShortMateTreeStats s = CompareShortMateBelow(p.fen, 5, 1);
        EXPECT_EQ(s.failures, 0) << p.id << " after " << s.first;
        EXPECT_GT(s.asked, 10) << p.id;
        if (trees > 2) continue;
        s = CompareShortMateBelow(p.fen, 7, 20);
        EXPECT_EQ(s.failures, 0) << p.id << " after " << s.first;
        EXPECT_GT(s.asked, 5) << p.id;
    }
}

} // namespace

}  // namespace search_defence_short_mate_slowtest
