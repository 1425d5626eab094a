// Black's replies in the white-queen trap pattern.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/predicates/forcing/queen_trap_replies.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace chess_predicates_forcing_queen_trap_replies_test {

namespace {

TEST(QueenTrapReplies, EveryMoveLosesTheRook) {
    // The black king h8 cannot move; the rook a8 goes only to squares no
    // other black piece guards, but g8, next to the king, has a single white
    // attacker (the queen): not every move loses the rook.
    TStandaloneBoard b;
    SetRootFromFEN(b, "r6k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 10);
    TNodeSnapshot before(b);
    EXPECT_FALSE(AreBlackMovesLosingHeavyPieces(b));
    EXPECT_EQ(before.Differences(b), "");
    // The bishop c4 behind the queen counts as a second attacker of g8.
    SetRootFromFEN(b, "r6k/5Q2/6K1/8/2B5/8/8/8 b - - 0 1", 10);
    EXPECT_TRUE(AreBlackMovesLosingHeavyPieces(b));
    // A knight move is never such a move.
    SetRootFromFEN(b, "n6k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 10);
    EXPECT_FALSE(AreBlackMovesLosingHeavyPieces(b));
    EXPECT_FALSE(AreBlackRepliesAllLost(b));
}

} // namespace

}  // namespace chess_predicates_forcing_queen_trap_replies_test
