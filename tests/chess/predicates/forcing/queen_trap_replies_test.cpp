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

TEST(AreBlackRepliesAllLost, KingStepsMatedInOneAndRookMovesTaken) {
    const struct {
        const char* fen;
        bool expected;
    } cases[] = {
        {"7k/5K2/8/8/8/8/8/R7 b - - 0 1", true},    // only Kh7, then Rh1#
        {"7k/5K2/8/8/8/2n5/8/R7 b - - 0 1", false}, // a knight move is neither
        {"7k/5K2/8/8/8/8/8/R5r1 b - - 0 1", false}, // Rg7 or Rxa1 cannot all be taken
    };
    for (const auto& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 10);
        TNodeSnapshot before(root);
        EXPECT_EQ(AreBlackRepliesAllLost(root), c.expected) << c.fen;
        EXPECT_EQ(before.Differences(root), "") << c.fen;
    }
}

TEST(AreBlackMovesLosingHeavyPieces, OnlyUndefendedRookOrQueenInterpositions) {
    const struct {
        const char* fen;
        bool expected;
    } cases[] = {
        {"R6k/2r3pp/8/8/8/8/8/7K b - - 0 1", true},    // Rc8 is the only answer and hangs
        {"R6k/4b1pp/8/8/8/8/8/7K b - - 0 1", false},   // Bc8 blocks: no rook or queen
        {"R6k/2r3pp/8/8/8/8/2r5/7K b - - 0 1", false}, // Rc8 is guarded by the other rook
        // Rh7 next to the king: the white king beside h7 is one of three
        // attackers (king, knight, the checking rook), not the only one.
        {"7k/r7/5NK1/8/8/8/8/7R b - - 0 1", true},
    };
    for (const auto& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 10);
        EXPECT_EQ(AreBlackMovesLosingHeavyPieces(root), c.expected) << c.fen;
    }
}

} // namespace

}  // namespace chess_predicates_forcing_queen_trap_replies_test
