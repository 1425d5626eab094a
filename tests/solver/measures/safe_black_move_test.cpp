// Whether a black man's single move is safe.
#include "solver/measures/safe_black_move.h"

#include <gtest/gtest.h>

#include "support/board_builder.h"
#include "support/node_checks.h"

namespace solver_measures_safe_black_move_test {

namespace {

TEST(SafeBlackMove, PinsAndTheExchangeOnTheTargetDecide) {
    const struct {
        const char* fen;
        const char* from;
        const char* to;
        bool expected;
    } cases[] = {
        {"4k3/8/8/3n4/8/8/1P6/4K3 b - - 0 1", "d5", "c3", false}, // a pawn takes the knight
        {"4k3/8/8/3n4/8/8/1P6/4K3 b - - 0 1", "d5", "e3", true},  // nobody attacks e3
        {"4k3/4n3/8/8/8/8/8/4R1K1 b - - 0 1", "e7", "c6", false}, // the knight is pinned
        {"3rk3/8/8/3r4/8/8/8/4K3 b - - 0 1", "d5", "d2", true},   // the king may not take: d8 guards
        {"4k3/8/8/3r4/8/8/8/4K3 b - - 0 1", "d5", "d2", false},   // the king takes
        {"3rk3/8/8/3q4/8/8/8/2R1K3 b - - 0 1", "d5", "c5", false}, // a rook for the queen
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", "e8", "e7", true},
        {"4k3/8/8/8/8/8/8/3RK3 b - - 0 1", "e8", "d8", false},    // the king into the rook's file
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 10);
        EXPECT_EQ(IsSafeBlackMove(b, Sq(c.from), Sq(c.to)), c.expected) << c.fen << " " << c.from << c.to;
    }
}

} // namespace

} // namespace solver_measures_safe_black_move_test
