// The deepest published counts: perft with the generators' lists and the replay form of the move-makers (a
// move counts when the move-maker makes it). At every node the legality
// filters keep exactly the moves that the move-maker accepts, in their order,
// and where Black is in check BlackHasLegalMove says whether any was accepted.
#include <gtest/gtest.h>

#include "support/movegen_reference.h"
#include "support/perft_positions.h"
#include "support/replay_perft.h"

namespace chess_movegen_movegen_make_move_perft_slowtest {

namespace {

TEST(MovegenMakeMovePerftSlow, DeepestPublishedCounts) {
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        SetUpFen(root, p.fen);
        const int depth = int(p.counts.size());
        EXPECT_EQ(ReplayPerft(root, depth), p.counts[depth - 1]) << p.name;
    }
}

} // namespace

}  // namespace chess_movegen_movegen_make_move_perft_slowtest
