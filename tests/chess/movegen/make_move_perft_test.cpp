// The move-makers over whole trees: published perft counts with the replay
// form and, at every node, the derived fields against a recomputation.
#include <gtest/gtest.h>

#include <string>

#include "chess/movegen/perft.h"
#include "support/node_checks.h"
#include "support/perft_positions.h"

namespace chess_movegen_make_move_perft_test {

namespace {

TEST(MoveMakerPerft, PublishedCountsAndDerivedFields) {
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 11);
        for (int depth = 1; depth <= 2; ++depth) EXPECT_EQ(Perft(root, depth), p.counts[depth - 1]) << p.name;
        int mismatches = 0;
        std::string first;
        EXPECT_EQ(WalkComparingWithRecount(root, 3, mismatches, first), p.counts[2]) << p.name;
        EXPECT_EQ(mismatches, 0) << p.name << ": " << first;
    }
}

// Counting the last ply from the filtered list gives the published counts
// too, the root in check and out of it.
TEST(MoveMakerPerft, LastPlyCountedFromTheFilteredList) {
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 11);
        for (int depth = 1; depth <= 3; ++depth)
            EXPECT_EQ(Perft(root, depth, TPerftLastPly::Filtered), p.counts[depth - 1]) << p.name << " " << depth;
    }
}

TEST(MoveMakerPerft, EndgameToDepthFour) {
    const PerftPosition& p = PublishedPerftPositions()[2];
    TStandaloneBoard root;
    SetRootFromFEN(root, p.fen, 11);
    EXPECT_EQ(Perft(root, 4), p.counts[3]);
}

} // namespace

}  // namespace chess_movegen_make_move_perft_test
