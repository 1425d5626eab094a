// The short mate test against playing every move at every White-to-move node
// two plies below the first published two-movers.
#include <gtest/gtest.h>

#include "support/mate_checks.h"
#include "support/shared_data.h"

namespace {

TEST(ShortMateSlow, WhiteNodesBelowTwoMovers) {
    int trees = 0;
    for (const auto& p : ReadPublishedDirectmates()) {
        if (p.moves != 2 || trees++ == 4) continue;
        for (int plies : {5, 7}) {
            ShortMateTreeStats s = CompareShortMateBelow(p.fen, plies, plies == 5 ? 1 : 5);
            EXPECT_EQ(s.failures, 0) << p.id << " after " << s.first;
            EXPECT_GT(s.asked, 10) << p.id;
        }
    }
}

} // namespace
