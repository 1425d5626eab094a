#include "chess/predicates/mobility/free_piece_moves.h"

#include <gtest/gtest.h>

#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace chess_predicates_mobility_free_piece_moves_test {

// The approach move in each case is the black king's b8-a8, so that the
// step back to b8 is the reverse that does not count.
TEST(BlackHasFreeReply, FreeRepliesBesideTheReverseOfTheApproach) {
    struct Case {
        const char* fen;
        bool reverseIsApproach;
        bool free;
    } cases[] = {
        {"k7/8/1K6/8/8/8/8/7R b - - 0 1", false, false}, // Kb8 only, and Rh8 mates
        {"k7/8/2K5/8/8/8/8/7R b - - 0 1", false, true},  // Ka7 meets no mate in one
        {"k7/8/K7/8/8/8/8/7R b - - 0 1", false, true},   // Kb8, and Rh8+ Kc7
        {"k7/8/K7/8/8/8/8/7R b - - 0 1", true, false},   // ... but Kb8 goes back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TSearchFixture fx;
        TChessboard& node = fx.SetRoot(c.fen, 10, 1, 0);
        const TMove approach =
            c.reverseIsApproach ? MakeMove4(Sq("b8"), Sq("a8")) : MakeMove4(Sq("h8"), Sq("h8"));
        EXPECT_EQ(BlackHasFreeReply(node, approach), c.free);
    }
}

}  // namespace chess_predicates_mobility_free_piece_moves_test
