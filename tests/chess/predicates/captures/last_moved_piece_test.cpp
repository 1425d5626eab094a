#include <gtest/gtest.h>

#include <string>

#include "chess/board/search_data.h"
#include "chess/predicates/captures/last_moved_piece.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"

namespace chess_predicates_captures_last_moved_piece_test {

namespace {


TEST(CanLastMovedPieceBeWon, CapturesNeverCount) {
    AfterMove takes("4k3/8/8/3p4/8/8/8/3RK3 w - - 0 1", "d1:d5");
    EXPECT_FALSE(CanLastMovedPieceBeWon(*takes.node));
    AfterMove quiet("4k3/8/8/3p4/8/8/8/3RK3 w - - 0 1", "d1-d4");
    EXPECT_FALSE(CanLastMovedPieceBeWon(*quiet.node)); // d4 is not attacked by Black
    AfterMove hangs("4k3/8/2p5/8/8/8/8/3RK3 w - - 0 1", "d1-d5");
    EXPECT_TRUE(CanLastMovedPieceBeWon(*hangs.node)); // c6xd5
}

TEST(CanLastMovedPieceBeWon, BlackPieceDefendedOnlyByItsKing) {
    // The black knight comes to e7 next to its king; two white pieces can take it.
    AfterMove two("4k3/8/8/3n4/1B6/8/8/K3R3 b - - 0 1", "d5-e7");
    EXPECT_TRUE(CanLastMovedPieceBeWon(*two.node));
    // One white taker that is not the king: also 1.
    AfterMove one("4k3/8/8/3n4/8/8/8/K3R3 b - - 0 1", "d5-e7");
    EXPECT_TRUE(CanLastMovedPieceBeWon(*one.node));
}

TEST(ListEnPassantCapturers, PawnsBesideTheTargetLeftFirst) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/2p1p3/8/3P4/4K3 w - - 0 1", 11);
    uint8_t out[2];
    ASSERT_EQ(ListEnPassantCapturers(root, Mv("d2", "d4"), out), 2);
    EXPECT_EQ(out[0], Sq("c4"));
    EXPECT_EQ(out[1], Sq("e4"));
    // A step that uncovers a check on the black king gives none.
    SetRootFromFEN(root, "8/8/8/8/2p5/8/k2P3R/4K3 w - - 0 1", 11);
    EXPECT_EQ(ListEnPassantCapturers(root, Mv("d2", "d4"), out), 0);
}

} // namespace

}  // namespace chess_predicates_captures_last_moved_piece_test
