// The man a move takes: on its arrival square, or the pawn beside it after an
// en-passant capture.
#include "chess/board/captured_man.h"

#include <gtest/gtest.h>

#include "support/board_builder.h"
#include "support/node_checks.h"

namespace chess_board_captured_man_test {

namespace {

TEST(CapturedMan, ArrivalSquareOrThePawnTakenEnPassant) {
    // Black has just played d7-d5 beside the white pawn e5.
    AfterMove line("4k3/3p4/8/4P3/8/8/8/4K2r b - - 0 1", "d7-d5");
    const TChessboard& b = *line.node;
    struct Case {
        TMove move;
        int square;
        uint8_t man;
    } cases[] = {
        {Mv("e5", "d6"), Sq("d5"), BP},          // en passant: the pawn beside
        {Mv("e5", "e6"), -1, EMPTY},             // a push takes nothing
        {Mv("e1", "e1"), -1, EMPTY},             // a pass
        {Mv("e1", "f1"), -1, EMPTY},             // a king step onto an empty square
        {Mv("e1", "f2"), -1, EMPTY},
        {Mv("e5", "e5"), -1, EMPTY},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CapturedSquare(b, c.move), c.square) << int(c.move.from) << "-" << int(c.move.to);
        EXPECT_EQ(CapturedMan(b, c.move), c.man) << int(c.move.from) << "-" << int(c.move.to);
    }
    // A black pawn's en-passant capture takes the white pawn beside it.
    AfterMove white("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1", "e2-e4");
    EXPECT_EQ(CapturedSquare(*white.node, Mv("d4", "e3")), Sq("e4"));
    EXPECT_EQ(CapturedMan(*white.node, Mv("d4", "e3")), WP);
}

} // namespace

}  // namespace chess_board_captured_man_test
