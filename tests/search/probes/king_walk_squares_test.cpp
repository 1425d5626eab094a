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

TEST(KingWalkSquares, NearMeansABesideLineAndTwoStepsAtMost) {
    const struct {
        const char* square;
        bool near;
    } cases[] = {
        {"d5", true}, {"f7", true}, {"g6", true}, {"e7", false}, {"g7", false}, {"h6", false}, {"c3", false},
    };
    TStandaloneBoard b;
    SetRootFromFEN(b, "8/8/8/4k3/8/8/8/K7 w - - 0 1", 11); // the black king on e5
    for (const auto& c : cases) {
        const int s = Sq(c.square);
        EXPECT_EQ(IsSquareNearBlackKing(b, FileOf(s), RankOf(s)), c.near) << c.square;
    }
}

} // namespace

} // namespace search_probes_king_walk_squares_test
