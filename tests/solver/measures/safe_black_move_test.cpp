// Whether a black man's single move is safe.
#include "solver/measures/safe_black_move.h"

#include <gtest/gtest.h>

#include "solver/measures/unblock_list.h"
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

// The unblock list asks the same question of every jump of a black knight.
TEST(SafeBlackMove, KnightWithoutASafeJump) {
    const struct {
        const char* fen;
        bool stuck;
    } cases[] = {
        {"7k/8/8/8/8/8/P7/n2K4 b - - 0 1", true},     // the pawn takes on b3, the king on c2
        {"7k/8/8/8/8/8/8/n2K4 b - - 0 1", false},     // b3 is free
        {"2r4k/8/8/8/8/8/P7/n2K4 b - - 0 1", false},  // the rook guards c2 against the king
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 10);
        EXPECT_EQ(IsBlackKnightWithoutSafeJump(b, 0, 0), c.stuck) << c.fen;
    }
}

} // namespace

} // namespace solver_measures_safe_black_move_test
