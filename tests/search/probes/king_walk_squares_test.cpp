// The square tests of the king walks.
#include "search/probes/king_walk_squares.h"

#include <gtest/gtest.h>

#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_probes_king_walk_squares_test {

namespace {

TEST(KingWalkSquares, OneColourKingKeepsOffHisPiecesLines) {
    const struct {
        const char* fen;
        const char* square;
        int colourPlay;
        bool forbidden;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/K3R3 w - - 0 1", "e4", 1, true},   // between the rook and the king
        {"4k3/8/8/8/8/8/8/K3R3 w - - 0 1", "d4", 1, false},  // off the line
        {"4k3/8/8/8/8/8/8/K3R3 w - - 0 1", "e4", 0, false},  // not one-colour play
        {"4k3/8/8/8/B7/8/8/K7 w - - 0 1", "c6", 2, true},    // the bishop's diagonal a4-e8
        {"4k3/8/8/8/8/8/8/K3N3 w - - 0 1", "e4", 1, false},  // a knight has no line
        {"4k3/8/4p3/8/8/8/8/K3R3 w - - 0 1", "e4", 1, false}, // the line is shut anyway
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 11);
        b.m_nColorPlay = uint8_t(c.colourPlay);
        EXPECT_EQ(IsSquareForbiddenForKing(b, Sq(c.square)), c.forbidden) << c.fen << " " << c.square;
    }
}

} // namespace

} // namespace search_probes_king_walk_squares_test
