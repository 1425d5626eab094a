// The bishop's step into the inner squares, as the endgame pass's minor-piece
// rules ask it.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"

#include "search/analysers/kings/king_zone_patterns.h"
#include "support/board_builder.h"

namespace search_ordering_endgame_endgame_minor_piece_tests_test {

namespace {

TEST(HasInnerDiagonalStep, FreeUnpinnedStepIntoTheInnerSquares) {
    struct Case {
        const char* what;
        const char* pieces;
        const char* bishop;
        bool expected;
    } const cases[] = {
        {"corner bishop, b2 free", "Kh1 Ba1 ka8", "a1", true},
        {"corner bishop, own pawn on b2", "Kh1 Ba1 Pb2 ka8", "a1", false},
        {"corner bishop, black man on b2", "Kh1 Ba1 ka8 pb2", "a1", true},
        // a2 is outside the inner squares and c2 holds a white pawn.
        {"edge bishop, only an outer step", "Kh1 Bb1 Pc2 ka8", "b1", false},
        // The rook on c8 pins the bishop against the king on c1: every step exposes.
        {"pinned on a file", "Kc1 Bc3 kh8 rc8", "c3", false},
        // Steps along the pin line stay legal.
        {"pinned on its own diagonal", "Ke1 Bc3 kh8 ba5", "c3", true},
        {"black bishop onto a white man", "Kh1 Pg2 ka8 bh1", "h1", true},
        {"empty square", "Kh1 ka8", "d4", false},
    };
    for (const Case& c : cases) {
        const TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(HasInnerDiagonalStep(b, Sq(c.bishop)), c.expected) << c.what;
    }
    const TChessboard b = BoardWithPieces("Kh1 Ba1 ka8");
    EXPECT_FALSE(HasInnerDiagonalStep(b, 64));
    EXPECT_FALSE(HasInnerDiagonalStep(b, -1));
}

} // namespace

}  // namespace search_ordering_endgame_endgame_minor_piece_tests_test
