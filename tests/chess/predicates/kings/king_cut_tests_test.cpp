// Rooks cutting the black king off, the black counter-reply, the squares near
// a black pawn's path and the white pieces bearing on the king's zone.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "chess/predicates/kings/king_cut_tests.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace chess_predicates_kings_king_cut_tests_test {

namespace {

TEST(KingCutTests, RooksCuttingTheKing) {
    struct Case {
        const char* fen;
        int expected;
        const char* why;
    } cases[] = {
        {"k7/1R6/8/8/8/8/8/4K3 w - - 0 1", 0, "next to the king and undefended"},
        {"k7/1R6/2K5/8/8/8/8/8 w - - 0 1", 1, "next to the king and defended"},
        {"k7/8/8/8/1B6/8/8/1R2K3 w - - 0 1", 1, "only White's minor piece on the file"},
        {"k7/8/8/1n6/8/8/8/1R2K3 w - - 0 1", 1, "only Black's minor piece on the file"},
        {"k7/8/8/8/1P6/8/8/1R2K3 w - - 0 1", 0, "a white pawn blocks the file"},
        {"k7/8/8/1n6/1n6/8/8/1R2K3 w - - 0 1", 0, "the second knight blocks"},
        {"k7/8/8/8/8/8/8/1R2K1R1 w - - 0 1", 1, "the g-rook is too far away"},
        {"k7/8/1r6/8/8/8/8/1R2K3 w - - 0 1", 0, "a black rook blocks the file"},
    };
    for (const auto& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 9);
        EXPECT_EQ(CountRooksCuttingBlackKing(node), c.expected) << c.why;
    }
}

TEST(KingCutTests, CounterReply) {
    TStandaloneBoard drawn;
    SetRootFromFEN(drawn, "8/8/8/8/8/8/1kB5/7K b - - 0 1", 8);
    EXPECT_TRUE(HasBlackCounterReply(drawn, Sq("h8")));  // Kxc2 leaves White no win
    TStandaloneBoard node;
    SetRootFromFEN(node, "k7/8/8/8/8/8/8/R3K2R b - - 0 1", 8);
    EXPECT_FALSE(HasBlackCounterReply(node, Sq("a8")));
    EXPECT_FALSE(HasBlackCounterReply(node, 64));
}

TEST(KingCutTests, SquareNearPawnPath) {
    struct Case {
        const char* square;
        const char* pawn;
        int expected;
    } cases[] = {
        {"a1", "d5", 0}, {"e2", "e5", 1}, {"e6", "e4", 1}, {"e5", "e5", 0}, {"e7", "e5", 1}, {"e8", "e5", 0},
        {"d1", "e4", 1}, {"d2", "e3", 0}, {"d4", "e3", 1}, {"d6", "e3", 0}, {"c3", "e5", 1},
        {"c4", "e4", 1}, {"c1", "e1", 0}, {"h8", "a2", 0}, {"c6", "e4", 1}, {"c8", "e4", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSquareNearBlackPawnPath(Sq(c.square), Sq(c.pawn)), c.expected) << c.square << " " << c.pawn;
    EXPECT_EQ(IsSquareNearBlackPawnPath(64, Sq("e4")), 0);
}

TEST(KingCutTests, PieceBearingOnKingZone) {
    struct Case {
        const char* fen;
        const char* square;
        bool expected;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4Q1K1 w - - 0 1", "e1", true},    // rook rule along the file
        {"4k3/8/8/8/4p3/8/8/4R1K1 w - - 0 1", "e1", false}, // walk stopped by the pawn
        {"4k3/8/8/1Q6/8/8/8/6K1 w - - 0 1", "b5", true},    // bishop rule after the rook rule
        {"4k3/8/2p5/1B6/8/8/8/6K1 w - - 0 1", "b5", false}, // diagonal blocked
        {"4k3/8/8/2N5/8/8/8/6K1 w - - 0 1", "c5", true},    // two files, three ranks
        {"4k3/8/8/1N6/8/8/8/6K1 w - - 0 1", "b5", false},   // three and three: too far in sum
        {"4k3/8/8/8/1N6/8/8/6K1 w - - 0 1", "b4", false},   // four ranks away
        {"4k3/8/8/8/8/8/4P3/6K1 w - - 0 1", "e2", false},   // a pawn far below
    };
    for (const auto& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 9);
        const int s = Sq(c.square);
        EXPECT_EQ(IsPieceNearBlackKing(node, FileOf(s), RankOf(s)) != 0, c.expected) << c.fen;
    }
}

} // namespace

}  // namespace chess_predicates_kings_king_cut_tests_test
