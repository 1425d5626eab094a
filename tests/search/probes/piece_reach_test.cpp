// What single pieces can still reach: the rook's safety, and whether a listed
// figure that moved has let another one out.
#include "search/probes/piece_reach.h"
#include "search/probes/two_ply_node_tests.h"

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

// The black knight listed on d7 has gone to e5: the listed rook on b7 is let
// out along the seventh rank only when it may leave the b-file, and a listed
// pawn never escapes by its step.
TEST(PieceReach, FigureLetOutThroughTheSquareAnotherLeft) {
    const struct {
        const char* fen;
        const char* figure;
        const char* moved;
        const char* from;
        const char* to;
        bool freed;
    } cases[] = {
        {"8/1r6/1k6/4n3/8/8/8/K7 w - - 0 1", "b7", "d7", "d7", "e5", true},
        {"1R6/1r6/1k6/4n3/8/8/8/K7 w - - 0 1", "b7", "d7", "d7", "e5", false}, // pinned on the b-file
        {"7k/3p4/8/3p4/8/8/8/K7 w - - 0 1", "d7", "d6", "d6", "d5", false},    // a pawn step is no escape
    };
    for (const auto& c : cases) {
        TSearchFixture fixture;
        TChessboard& root = fixture.SetRoot(c.fen, 9);
        TSearchData& sd = *root.m_pSearchData;
        sd.m_nUnblockFigures = 2;
        sd.m_bUnblockEff = 0;
        sd.m_aUnblockSquares[0] = uint8_t(Sq(c.figure));
        sd.m_aUnblockSquares[1] = uint8_t(Sq(c.moved));
        root.m_aFigureSquares[0] = uint8_t(Sq(c.figure));
        root.m_aFigureSquares[1] = uint8_t(Sq(c.to));
        root.m_LastMove = Mv(c.from, c.to);
        EXPECT_EQ(HasFreedFigureOfEqualValue(root, 1), c.freed) << c.fen;
    }
}

} // namespace

} // namespace search_probes_piece_reach_test
