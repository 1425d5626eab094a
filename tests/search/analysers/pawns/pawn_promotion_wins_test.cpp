// The promotion-fight search: an immediate promotion, a lead against a
// pieceless Black, stalemate as a win, a capture that wins only when Black
// has no officer left to fight on, and a doubly guarded promotion square.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "search/analysers/pawns/pawn_promotion_wins.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_analysers_pawns_pawn_promotion_wins_test {

namespace {

TEST(PawnPromotionWins, ImmediatePromotionGivesAnEmptyListButWinsBelow) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "7k/4P3/8/8/8/8/8/K7 w - - 0 1", 21);
    TMove list[64];
    EXPECT_EQ(FindPawnPromotionWinningMoves(node, 9, list, 0), 0);
    EXPECT_EQ(FindPawnPromotionWinningMoves(node, 9, nullptr, 0), 1);
}

TEST(PawnPromotionWins, LeadOfFourAgainstKingAndPawnsWinsWithoutMoving) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "7k/7p/8/8/8/8/8/K7 w - - 0 1", 21);
    EXPECT_EQ(FindPawnPromotionWinningMoves(node, 9, nullptr, 4), 1);
    EXPECT_EQ(FindPawnPromotionWinningMoves(node, 9, nullptr, 3), 0);
    // With one ply left the lead is not enough by itself.
    TStandaloneBoard last;
    SetRootFromFEN(last, "7k/7p/8/8/8/8/8/K7 w - - 0 1", 1);
    EXPECT_EQ(FindPawnPromotionWinningMoves(last, 1, nullptr, 4), 1);
    EXPECT_EQ(FindPawnPromotionWinningMoves(last, 3, nullptr, 4), 1);
}

// Black's d4xe3 en passant takes a pawn of White's lead of four: below the
// lead, with no promotion and one ply left, White has not won.
TEST(PawnPromotionWins, EnPassantReplyCostsAPawnOfTheLead) {
    AfterMove line("7R/8/8/8/3p4/8/4Pk2/K7 w - - 0 1", "e2-e4");
    EXPECT_EQ(FindPawnPromotionWinningMoves(*line.node, 2, nullptr, 4), 0);
}

TEST(PawnPromotionWins, StalemateOnBlacksPlyCountsAsWin) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "7k/5Q2/7K/8/8/8/8/8 b - - 0 1", 20);
    EXPECT_EQ(FindPawnPromotionWinningMoves(node, 2, nullptr, 0), 1);
}

TEST(PawnPromotionWins, CaptureOfTheGuardWinsOnlyAgainstAPiecelessBlack) {
    // b8 is guarded by the rook; every promotion on c8 keeps a lead of four
    // after Kxc8. With a black knight left, Kxc8 must be met at once, and
    // nothing meets it.
    TStandaloneBoard node;
    SetRootFromFEN(node, "2rk4/1P6/8/8/8/8/7R/K7 w - - 0 1", 21);
    TChessboard before;
    std::memcpy(static_cast<void*>(&before), static_cast<const void*>(&node), sizeof(TChessboard));
    TMove list[64];
    const int n = FindPawnPromotionWinningMoves(node, 3, list, 0);
    ASSERT_EQ(n, 4);
    int kinds = 0;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(list[i].from, Sq("b7"));
        EXPECT_EQ(list[i].to, Sq("c8"));
        kinds |= 1 << (list[i].Kind() / 4);
    }
    EXPECT_EQ(kinds, 0x1E);
    EXPECT_EQ(std::memcmp(static_cast<const void*>(&before), static_cast<const void*>(&node), sizeof(TChessboard)), 0);

    TStandaloneBoard officer;
    SetRootFromFEN(officer, "2rk4/1P6/8/8/8/8/7R/K6n w - - 0 1", 21);
    EXPECT_EQ(FindPawnPromotionWinningMoves(officer, 3, list, 0), 0);
}

TEST(PawnPromotionWins, DoublyGuardedPromotionSquareAddsNothing) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "1r6/P1k5/1n6/8/8/8/8/K7 w - - 0 1", 21);
    TMove list[64];
    EXPECT_EQ(FindPawnPromotionWinningMoves(node, 9, list, 0), 0);
}

TEST(PawnPromotionWins, GuardBehindTheGuardMakesTwo) {
    // The queen on d8 guards e8 (the knight on b7 only d8): Rxd8 is tried as
    // a move onto the one guard's square and wins. With a rook behind the
    // queen on the eighth rank in place of the knight, e8 has two guards: the
    // pawn adds no moves, and Rxd8, which the rook takes back, is not among
    // the captures of black pieces either.
    struct Case {
        const char* fen;
        bool rookTakesListed;
    } cases[] = {
        {"3q4/1n2P2k/8/8/8/8/5PK1/3R4 w - - 0 1", true},
        {"r2q4/4P2k/8/8/8/8/5PK1/3R4 w - - 0 1", false},
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 21);
        TMove list[64];
        const int n = FindPawnPromotionWinningMoves(node, 5, list, 0);
        bool rookTakes = false;
        for (int i = 0; i < n; ++i) rookTakes = rookTakes || (list[i].from == Sq("d1") && list[i].to == Sq("d8"));
        EXPECT_EQ(rookTakes, c.rookTakesListed) << c.fen;
    }
}

} // namespace

}  // namespace search_analysers_pawns_pawn_promotion_wins_test
