// The deepest published perft counts with the replay form of the move-makers,
// and the derived fields over a tree deep enough to hold double checks.
#include <gtest/gtest.h>

#include <string>

#include "chess/movegen/perft.h"
#include "support/mate_checks.h"
#include "support/node_checks.h"
#include "support/perft_positions.h"

namespace chess_movegen_make_move_perft_slowtest {

namespace {

TEST(MoveMakerPerftDeep, DeepestPublishedCounts) {
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        int depth = int(p.counts.size());
        SetRootFromFEN(root, p.fen, 2 * depth + 1);
        EXPECT_EQ(Perft(root, depth), p.counts.back()) << p.name;
    }
}

TEST(MoveMakerPerftDeep, DeepestPublishedCountsWithTheLastPlyFiltered) {
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        int depth = int(p.counts.size());
        SetRootFromFEN(root, p.fen, 2 * depth + 1);
        EXPECT_EQ(Perft(root, depth, TPerftLastPly::Filtered), p.counts.back()) << p.name;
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

// One ply deeper than the fast test: the White-to-move nodes four plies down.
TEST(MoveMakerPerftDeep, MateInOneAgreesFourPliesDown) {
    int mates = 0;
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 9);
        MateWalkStats s;
        CompareMateInOneOverTree(root, 4, s);
        EXPECT_EQ(s.failures, 0) << p.name << " after " << s.first;
        mates += s.mates;
    }
    EXPECT_GT(mates, 0);
}

} // namespace

}  // namespace chess_movegen_make_move_perft_slowtest
