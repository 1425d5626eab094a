#include "chess/predicates/move_lists/white_move_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/checking_white_moves.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace chess_predicates_move_lists_white_move_filters_test {

namespace {

bool Listed(const std::vector<MoveTuple>& list, const char* from, const char* to) {
    return std::find(list.begin(), list.end(), M(from, to)) != list.end();
}

} // namespace

TEST(FilterWhiteMovesByReplies, ChecksThenCapturesNothingLost) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/8/8/8/8/8/8/1R1nK3 w - - 0 1", 9);
    TMove moves[256];
    const int n = GenerateAllWhiteMoves(b, moves);
    std::vector<MoveTuple> before = Tuples(moves, n);
    ASSERT_EQ(FilterWhiteMovesByReplies(b, n, moves), n);
    std::vector<MoveTuple> after = Tuples(moves, n);
    // The rook's two checks (Ra1, Rb8) lead; the two captures of the knight
    // follow; nothing is lost or added.
    EXPECT_TRUE(IsCheckingWhiteMove(b, moves[0]));
    EXPECT_TRUE(IsCheckingWhiteMove(b, moves[1]));
    EXPECT_EQ(std::get<1>(after[2]), Sq("d1"));
    EXPECT_EQ(std::get<1>(after[3]), Sq("d1"));
    for (int i = 2; i < n; ++i) EXPECT_FALSE(IsCheckingWhiteMove(b, moves[i])) << i;
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
}

TEST(FilterMovesByBlackCaptures, QuietMovesThatLoseThePieceGo) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "2r4k/8/8/8/8/8/8/R3KBR1 w - - 0 1", 9);
    TMove moves[256];
    const int n = GenerateAllWhiteMoves(b, moves);
    const int kept = FilterMovesByBlackCaptures(b, moves, n);
    const std::vector<MoveTuple> list = Tuples(moves, kept);
    EXPECT_FALSE(Listed(list, "f1", "c4")); // the rook c8 takes it
    EXPECT_FALSE(Listed(list, "a1", "c1")); // the same
    EXPECT_FALSE(Listed(list, "a1", "a8")); // along the eighth rank
    EXPECT_TRUE(Listed(list, "f1", "a6"));  // out of reach
    EXPECT_TRUE(Listed(list, "g1", "g8"));  // a check stays though the king takes
    EXPECT_FALSE(Listed(list, "g1", "g7")); // next to the black king
    EXPECT_TRUE(Listed(list, "e1", "d2"));  // king moves stay
    EXPECT_EQ(kept, n - 4);
}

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
