// The next-move check test of one white piece: knight jumps onto free and
// occupied checking squares, a knight promotion, the answer after a black
// pass, and the refusals (Black in check, a square off the board).
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "search/analysers/kings/piece_checks.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_analysers_kings_piece_checks_test {

namespace {

struct Case {
    const char* fen;
    const char* square;
    bool expected;
};

TEST(PieceChecks, CasesByPiece) {
    const Case cases[] = {
        {"4k3/8/8/1N6/8/8/8/4K3 w - - 0 1", "b5", true},       // Nc7+ or Nd6+
        {"4k3/2P5/3P4/1N6/8/8/8/4K3 w - - 0 1", "b5", false},  // both checking squares are white
        {"8/3P1k2/8/8/8/8/8/4K3 w - - 0 1", "d7", true},       // only d8=N checks
        {"8/3P4/8/8/8/6k1/8/4K3 w - - 0 1", "d7", false},      // no new piece reaches g3
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1", true},        // Ra8+
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "b1", false},       // no white piece there
        {"4k3/8/8/1N6/8/8/8/4K3 b - - 0 1", "b5", true},       // after a black pass
        {"4k3/8/3N4/8/8/8/8/4K3 b - - 0 1", "d6", false},      // Black in check cannot pass
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, std::strstr(c.fen, " w ") ? 9 : 8);
        TChessboard before;
        std::memcpy(static_cast<void*>(&before), static_cast<const void*>(&node), sizeof(TChessboard));
        EXPECT_EQ(HasCheckingMoveOfPiece(node, Sq(c.square)), c.expected) << c.fen << " " << c.square;
        EXPECT_EQ(std::memcmp(static_cast<const void*>(&before), static_cast<const void*>(&node), sizeof(TChessboard)), 0)
            << c.fen;
    }
}

TEST(PieceChecks, SquareOffTheBoardIsNone) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "4k3/8/8/1N6/8/8/8/4K3 w - - 0 1", 9);
    EXPECT_FALSE(HasCheckingMoveOfPiece(node, 64));
    EXPECT_FALSE(HasCheckingMoveOfPiece(node, 255));
}

} // namespace

}  // namespace search_analysers_kings_piece_checks_test
