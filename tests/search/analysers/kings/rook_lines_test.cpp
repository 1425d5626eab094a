// The rook line rating: a doubled rank with and without an attacked partner
// near the king, two black pieces on the rank, defended pieces on the file,
// the file scan of a rook on the eighth rank, and the open-line rule.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "search/analysers/kings/king_zone_patterns.h"
#include "search/analysers/kings/rook_lines.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_analysers_kings_rook_lines_test {

namespace {

struct Case {
    const char* fen;
    const char* rook;
    int expected;
    const char* why;
};

TEST(RookLines, RatingsOfTypicalLines) {
    const Case cases[] = {
        {"4k3/8/8/8/8/R6R/8/4K3 w - - 0 1", "a3", 1 + 4 + 2, "h-file partner on the rank, open file"},
        {"8/8/8/8/6k1/R6R/8/4K3 w - - 0 1", "a3", 1 + 4 + 16 + 64 + 2, "partner attacked and next to the king"},
        {"8/8/8/8/8/R6R/8/4K1k1 w - - 0 1", "a3", 1 + 4 + 64 + 2, "partner walks down its file to the king"},
        {"6k1/8/8/7P/8/R6R/8/4K3 w - - 0 1", "a3", 1 + 4 + 2, "the walk is stopped by a pawn"},
        {"6k1/8/8/8/8/R6R/8/4K3 w - - 0 1", "a3", 1 + 4 + 64 + 2, "the walk up the file is free"},
        {"2k5/8/8/8/8/R6R/8/4K3 w - - 0 1", "a3", 1 + 4 + 2, "partner far from the king"},
        {"4k3/8/8/8/8/R1p1p3/8/4K3 w - - 0 1", "a3", 2, "two black pieces on the rank"},
        {"4k3/8/2p1p3/3n4/8/8/8/3RK3 w - - 0 1", "d1", 0, "knight defended twice; king on the rank"},
        {"4k3/8/2p5/3n4/8/8/8/3RK3 w - - 0 1", "d1", 0, "knight defended once, no partner"},
        {"4k3/8/8/3n4/8/8/8/3RK3 w - - 0 1", "d1", 2, "undefended knight on the file"},
        {"R7/8/4k3/8/8/8/8/R3K3 w - - 0 1", "a8", 1 + 2 + 8, "first-rank partner of a rook on the eighth"},
        {"R7/8/4k3/8/8/8/8/n3K3 w - - 0 1", "a8", 1 + 2, "the first rank is not scanned"},
        {"4k3/8/8/8/8/R2n3R/8/4K3 w - - 0 1", "a3", 1 + 4 + 2, "undefended knight between the rooks"},
        {"4k3/8/8/8/8/8/4K3/7R w - - 0 1", "h1", 1 + 2, "a lone rook in the corner doubles no line"},
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 9);
        TChessboard before;
        std::memcpy(static_cast<void*>(&before), static_cast<const void*>(&node), sizeof(TChessboard));
        const int s = Sq(c.rook);
        EXPECT_EQ(RateRookLines(node, FileOf(s), RankOf(s)), c.expected) << c.why;
        EXPECT_EQ(std::memcmp(static_cast<const void*>(&before), static_cast<const void*>(&node), sizeof(TChessboard)), 0)
            << c.why;
    }
}

TEST(RookLines, OffTheBoardIsNothing) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "4k3/8/8/8/8/R6R/8/4K3 w - - 0 1", 9);
    EXPECT_EQ(RateRookLines(node, 8, 2), 0);
    EXPECT_EQ(RateRookLines(node, 0, -1), 0);
}

TEST(SquareAlongTheKingsEdge, RankOrFileDistanceByTheKingsEdge) {
    struct DistanceCase {
        const char* pieces;
        const char* square;
        int limit, expected;
    } cases[] = {
        {"kh5 Kb1", "a1", 1, 1},   // king on the h-file: ranks count
        {"kh5 Kb1", "a4", 1, 0},
        {"kh5 Kb1", "a2", 2, 1},
        {"kh5 Kb1", "a6", 2, 0},
        {"kg5 Kb1", "a2", 2, 1},   // next to the edge counts as the edge band
        {"ke1 Ka8", "b5", 2, 1},   // king on the first rank: files count
        {"ke1 Ka8", "d7", 1, 0},
        {"kh8 Kb1", "a1", 1, 255}, // a corner
        {"kb2 Kh8", "a1", 1, 255}, // next to a corner
        {"kd4 Kh8", "a1", 1, 255}, // inside
    };
    for (const DistanceCase& c : cases) {
        const TChessboard b = BoardWithPieces(c.pieces);
        const uint8_t d = c.limit == 1 ? IsSquareAwayFromKingAlongEdge(b, Sq(c.square))
                                       : IsSquareFarFromKingAlongEdge(b, Sq(c.square));
        EXPECT_EQ(d, c.expected) << c.pieces << " " << c.square;
    }
}

} // namespace

}  // namespace search_analysers_kings_rook_lines_test
