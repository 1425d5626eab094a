// The deepest published perft counts with the replay form of the move-makers,
// and the derived fields over a tree deep enough to hold double checks.
#include <gtest/gtest.h>

#include <string>

#include "chess/perft.h"
#include "support/node_checks.h"
#include "support/perft_positions.h"

namespace {

TEST(MoveMakerPerftDeep, DeepestPublishedCounts) {
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        int depth = int(p.counts.size());
        SetRootFromFEN(root, p.fen, 2 * depth + 1);
        EXPECT_EQ(Perft(root, depth), p.counts.back()) << p.name;
    }
}

TEST(MoveMakerPerftDeep, DerivedFieldsToDepthFive) {
    const PerftPosition& p = PublishedPerftPositions()[2];
    TStandaloneBoard root;
    SetRootFromFEN(root, p.fen, 11);
    int mismatches = 0;
    std::string first;
    EXPECT_EQ(WalkComparingWithRecount(root, 5, mismatches, first), p.counts[4]);
    EXPECT_EQ(mismatches, 0) << first;
}

} // namespace
