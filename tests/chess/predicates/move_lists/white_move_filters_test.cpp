#include "chess/predicates/move_lists/white_move_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/checking_white_moves.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace chess_predicates_move_lists_white_move_filters_test {

TEST(GenerateWhitePieceMovesAgainstBlackKing, CountsTheCheckingMoves) {
    struct Case {
        const char* fen;
        const char* square;
        int checks;
    } cases[] = {
        {"k7/8/8/8/8/8/8/4K2N w - - 0 1", "h1", 0},      // the knight reaches no check
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1", 1},     // castling: the rook checks on f1
        {"k7/8/8/8/8/8/8/N3K3 w - - 0 1", "a1", 0},
        {"k7/8/8/8/8/8/8/N3K3 w - - 0 1", "d4", 0},      // an empty square
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        EXPECT_EQ(GenerateWhitePieceMovesAgainstBlackKing(b, Sq(c.square), 0), c.checks);
    }
    // Not White's move (an even number of plies).
    TStandaloneBoard black;
    SetRootFromFEN(black, "5k2/8/8/8/8/8/8/4K2R b K - 0 1", 10);
    EXPECT_EQ(GenerateWhitePieceMovesAgainstBlackKing(black, Sq("e1"), 0), 0);
    TStandaloneBoard q;
    SetRootFromFEN(q, "k7/8/8/8/8/8/8/1Q2K3 w - - 0 1", 9);
    // Qb7, Qb8, Qa1, Qa2 and the diagonal ones to the a8 line: some, all checks.
    const int n = GenerateWhitePieceMovesAgainstBlackKing(q, Sq("b1"), 0);
    EXPECT_GE(n, 4);
    TMove moves[32];
    const int all = GenerateWhitePieceMoves(q, Sq("b1"), moves);
    int checks = 0;
    for (int i = 0; i < all; ++i) checks += IsCheckingWhiteMove(q, moves[i]) ? 1 : 0;
    EXPECT_EQ(n, checks);
}

}  // namespace chess_predicates_move_lists_white_move_filters_test
