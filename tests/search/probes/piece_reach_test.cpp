// What single pieces can still reach: the rook's safety and the lines a
// listed figure opens.
#include "search/probes/piece_reach.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_probes_piece_reach_test {

namespace {

TEST(PieceReach, RookKeepsItsValueWhenNoBlackManCanTakeIt) {
    const struct {
        const char* fen;
        int expected;
    } cases[] = {
        {"4k3/8/4n3/8/3R4/8/4Q3/K7 b - - 0 1", 5}, // the knight is pinned by the queen
        {"4k3/8/4n3/8/3R4/8/Q7/K7 b - - 0 1", 0},  // the knight takes
        {"8/8/8/4k3/3R4/2P5/8/K7 b - - 0 1", 5},   // the king may not take a guarded rook
        {"8/8/8/4k3/3R4/8/8/K7 b - - 0 1", 0},     // the king takes
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 10);
        EXPECT_EQ(int(RookEscapeSteps(b, 3, 3)), c.expected) << c.fen;
    }
}

TEST(PieceReach, FigureFreedThroughTheSquareAnotherLeft) {
    const struct {
        const char* fen;
        const char* figure;
        const char* left;
        bool freed;
    } cases[] = {
        {"r5k1/8/8/8/8/8/8/K7 w - - 0 1", "a8", "d8", true},   // the rook runs along the eighth rank
        {"r1n3k1/8/8/8/8/8/8/K7 w - - 0 1", "a8", "d8", false}, // c8 is still in the way
        {"6k1/1n6/8/8/8/8/8/K7 w - - 0 1", "b7", "d8", true},  // a knight jump
        {"6k1/1n6/8/8/8/8/8/K7 w - - 0 1", "b7", "d7", false},
        {"6k1/3p4/8/8/8/8/8/K7 w - - 0 1", "d7", "d5", true},  // the double step
    };
    for (const auto& c : cases) {
        TSearchFixture fixture;
        TChessboard& root = fixture.SetRoot(c.fen, 9);
        TSearchData& sd = *root.m_pSearchData;
        sd.m_nUnblockFigures = 2;
        root.m_aFigureSquares[0] = uint8_t(Sq(c.figure));
        root.m_aFigureSquares[1] = NO_SQUARE;
        sd.m_aUnblockSquares[0] = uint8_t(Sq(c.figure));
        sd.m_aUnblockSquares[1] = uint8_t(Sq(c.left));
        EXPECT_EQ(IsFigureFreedThrough(root, 0, 1) != 0, c.freed) << c.fen << " " << c.left;
    }
}

} // namespace

} // namespace search_probes_piece_reach_test
