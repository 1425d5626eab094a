// The blocked black figures: the list, its bound of eight, the root counts,
// and the small tests behind it.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "search/analysers/kings/blocked_figures.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_analysers_kings_blocked_figures_test {

namespace {

TEST(BlockedFigures, NoBlackOfficer) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "7k/8/8/8/8/8/8/K6Q w - - 0 1", 9);
    uint8_t list[8];
    EXPECT_EQ(FindBlockedBlackFigures(node, list, 0), 0);
    EXPECT_EQ(node.m_pSearchData->m_nBlockedFigures, 0);
}

TEST(BlockedFigures, NineBlockedRooksListEight) {
    // Nine rooks hemmed in by their own men and the edge.
    TStandaloneBoard node;
    SetRootFromFEN(node, "rrrrrk2/rrrrp3/pppp4/8/8/8/8/K6Q w - - 0 1", 9);
    uint8_t list[8];
    EXPECT_EQ(FindBlockedBlackFigures(node, list, 0), 8);
    for (uint8_t s : list)
        EXPECT_EQ(node.m_aBoard[s], BR);
    const TSearchData& sd = *node.m_pSearchData;
    EXPECT_EQ(sd.m_bRootFiguresFound, 1);
    EXPECT_EQ(sd.m_nBlockedFigures, 8); // the listing pass ends at the eighth
    EXPECT_EQ(sd.m_nUnblockedFigures, 1);
}

TEST(BlockedFigures, ABishopThatCanTakeAGuardedKnightIsNotBlocked) {
    // Bxg7 loses the bishop to the f6 pawn, but taking a white officer is
    // activity enough; shut in by its own pawn instead, it is listed.
    TStandaloneBoard node;
    SetRootFromFEN(node, "7b/6N1/5P2/8/8/8/8/k6K w - - 0 1", 9);
    uint8_t list[8];
    EXPECT_EQ(FindBlockedBlackFigures(node, list, 0), 0);
    EXPECT_EQ(node.m_pSearchData->m_nUnblockedFigures, 1);
    SetRootFromFEN(node, "7b/6p1/5P2/8/8/8/8/k6K w - - 0 1", 9);
    ASSERT_EQ(FindBlockedBlackFigures(node, list, 0), 1);
    EXPECT_EQ(list[0], Sq("h8"));
    EXPECT_EQ(node.m_pSearchData->m_nUnblockedFigures, 0);
}

TEST(BlockedFigures, AfterABlackMoveTheListIsKept) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "rrrrrk2/rrrrp3/pppp4/8/8/8/8/K5Q1 b - - 0 1", 10);
    TSearchData& sd = *node.m_pSearchData;
    sd.m_nUnblockFigures = 1;
    sd.m_aUnblockSquares[0] = uint8_t(Sq("a8"));
    // After ...e6 the e8 rook has a free square below it.
    EXPECT_GE(FindBlockedFiguresAfterBlackMove(node, Mv("e7", "e6")), 1);
    EXPECT_EQ(sd.m_nUnblockFigures, 1);
    EXPECT_EQ(sd.m_aUnblockSquares[0], Sq("a8"));
    // An illegal move counts nothing.
    EXPECT_EQ(FindBlockedFiguresAfterBlackMove(node, Mv("f8", "g7")), 0);
}

TEST(BlockedFigures, SmallTests) {
    const TChessboard b = BoardWithPieces("Ka1 ke8 pc4 Pe2 rh8 ph7 nf8");
    EXPECT_TRUE(IsPawnBetween(b, 0, 1, 3, 4));  // a2-d5 over b3, c4
    EXPECT_FALSE(IsPawnBetween(b, 0, 0, 2, 1)); // not on one line
    EXPECT_FALSE(IsPawnBetween(b, 4, 0, 4, 1)); // neighbours
    EXPECT_TRUE(IsRookBoxedIn(b, 7, 7));        // h8: only g8 free, the knight beyond it
    EXPECT_FALSE(IsRookBoxedIn(b, 3, 3));       // d4: open all round
}

// A black pawn marked as blocked next to the king is still a black pawn there.
TEST(BlockedFigures, SafePawnNearTheKingMayBeMarkedBlocked) {
    for (const bool blocked : {false, true}) {
        TChessboard b = BoardWithPieces("Ka1 kd3 pe2");
        if (blocked) b.m_aBoard[Sq("e2")] = BP | BLOCKED_PAWN_MARK;
        EXPECT_TRUE(HasSafeBlackPawnNearKing(b)) << blocked;
    }
}

TEST(BlockedFigures, OnlyRefutationOfAShortMate) {
    // After Rh1 the black king on a8 has Kb7 and Kb8... one escape only when
    // the white king covers b7.
    TStandaloneBoard node;
    SetRootFromFEN(node, "k7/8/1K6/8/8/8/8/7R b - - 0 1", 10);
    TMove out{};
    EXPECT_EQ(FindOnlyRefutationOfShortMate(node, out), 2); // Kb8 Rh8 mate
    TStandaloneBoard free;
    SetRootFromFEN(free, "k7/8/8/8/8/8/8/K6R b - - 0 1", 10);
    EXPECT_EQ(FindOnlyRefutationOfShortMate(free, out), 0);
}

TEST(BlockedFigures, ExtraFiguresBehindTheKingsZone) {
    // Queen and rook against a king on the h-file: the free black figures join
    // the extra list, but a bishop that sees the open edge square h3 of the
    // king's zone stays free unless a pawn screens it or shelters the king.
    struct Case {
        const char* fen;
        int count;
        bool bishop;
    };
    const Case cases[] = {
        {"K2Q4/3R4/8/5b2/8/8/6pk/1qrr4 w - - 0 1", 3, false},
        {"K2Q4/3R4/8/5b1p/8/8/6pk/1qrr4 w - - 0 1", 4, true},  // h5 shelters the king
        {"K2Q4/3R4/8/5b2/6p1/8/6pk/1qrr4 w - - 0 1", 4, true}, // g4 screens h3
        {"K2Q4/3R4/N7/5b2/8/8/6pk/1qrr4 w - - 0 1", 0, false}, // three officers: the gate closes
        {"K2Q4/3R4/8/8/8/8/7k/1qrr3b w - - 0 1", 0, false},    // no pawn by the king, too little material
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 9);
        TSearchData& sd = *node.m_pSearchData;
        sd.m_nUnblockFigures = 0;
        sd.m_nUnblockedFigures = 0;
        sd.m_nInactiveQueens = sd.m_nInactiveRooks = sd.m_nInactiveBishops = sd.m_nInactiveKnights = 0;
        const uint8_t none[1] = {0};
        CollectExtraBlockedFigures(node, none, 0);
        const SquareList23& extra = sd.m_aExtraUnblockSquares;
        EXPECT_EQ(extra.Count(), c.count) << c.fen;
        EXPECT_EQ(extra.Contains(uint8_t(Sq("f5"))), c.bishop) << c.fen;
        if (c.count) EXPECT_EQ(extra[0], Sq("b1")) << c.fen; // the queen first
    }
}

TEST(BlockedFigures, ExtraRookBesideTheKingOfALoneQueen) {
    // A lone white queen with a safe check (Qd4+) against one free figure:
    // the rook beside the king joins the extra list while the king has at
    // most one flight (g7), not with two (g7, h7).
    struct Case {
        const char* fen;
        bool rook;
    } cases[] = {
        {"6rk/7p/8/8/8/8/8/K2Q4 w - - 0 1", true},
        {"6rk/8/8/8/8/8/8/K2Q4 w - - 0 1", false},
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 9);
        TSearchData& sd = *node.m_pSearchData;
        sd.m_nUnblockFigures = 0;
        sd.m_nBlockedFigures = 0;
        sd.m_nUnblockedFigures = 1;
        sd.m_nInactiveQueens = sd.m_nInactiveRooks = sd.m_nInactiveBishops = sd.m_nInactiveKnights = 0;
        const uint8_t none[1] = {0};
        CollectExtraBlockedFigures(node, none, 0);
        const SquareList23& extra = sd.m_aExtraUnblockSquares;
        EXPECT_EQ(extra.Contains(uint8_t(Sq("g8"))), c.rook) << c.fen;
        EXPECT_EQ(extra.Count(), c.rook ? 1 : 0) << c.fen;
    }
}

TEST(BlockedFigures, ExtraFigureLimitCountsTheFigureList) {
    // With six figures already held only two more join.
    TStandaloneBoard node;
    SetRootFromFEN(node, "K2Q4/3R4/8/5b1p/8/8/6pk/1qrr4 w - - 0 1", 9);
    TSearchData& sd = *node.m_pSearchData;
    sd.m_nUnblockFigures = 6;
    sd.m_nUnblockedFigures = 0;
    sd.m_nInactiveQueens = sd.m_nInactiveRooks = sd.m_nInactiveBishops = sd.m_nInactiveKnights = 0;
    const uint8_t listed[1] = {uint8_t(Sq("c1"))};
    CollectExtraBlockedFigures(node, listed, 1);
    const SquareList23& extra = sd.m_aExtraUnblockSquares;
    ASSERT_EQ(extra.Count(), 2);
    EXPECT_EQ(extra[0], Sq("b1"));
    EXPECT_EQ(extra[1], Sq("d1"));
}

TEST(BlockedFigures, OnlyRefutationOfMateOrBind) {
    // Where the short mates leave no escape the bind form agrees; where two
    // replies escape them and White has no binding check either, both give 0.
    TStandaloneBoard node;
    SetRootFromFEN(node, "k7/8/1K6/8/8/8/8/7R b - - 0 1", 10);
    TMove out{};
    EXPECT_EQ(FindOnlyEscapingReply(node, out), 2);
    TStandaloneBoard free;
    SetRootFromFEN(free, "k7/8/8/8/8/8/8/K6R b - - 0 1", 10);
    EXPECT_EQ(FindOnlyEscapingReply(free, out), 0);
}

TEST(BlockedFigures, PieceMovesEscapeAMateInOne) {
    // White threatens Re8#. The a1 knight has no move that meets it; the a1
    // rook takes the e1 rook. With White to move White passes first.
    struct Case {
        const char* fen;
        int plies;
        const char* square;
        bool escapes;
    } cases[] = {
        {"7k/6pp/8/8/8/8/8/n3R2K b - - 0 1", 10, "a1", false},
        {"7k/6pp/8/8/8/8/8/r3R2K b - - 0 1", 10, "a1", true},
        {"7k/6pp/8/8/8/8/8/r3R2K b - - 0 1", 10, "b1", false}, // no black man there
        {"7k/6pp/8/8/8/8/8/n3R2K w - - 0 1", 9, "a1", false},
        {"7k/6pp/8/8/8/8/8/r3R2K w - - 0 1", 9, "a1", true},
        // White in check: after each of Kg2, Kh2 and Re1 the checking rook still
        // has a move that no mate in one answers; Rxe4 takes the checking bishop.
        {"7k/6pp/8/8/8/8/4R3/r6K w - - 0 1", 9, "a1", true},
        {"7k/6pp/8/8/4b3/8/8/4R2K w - - 0 1", 9, "e4", false},
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, c.plies);
        EXPECT_EQ(TestPieceOnSquareMoves(node, Sq(c.square)), c.escapes) << c.fen << " " << c.square;
    }
}

} // namespace

}  // namespace search_analysers_kings_blocked_figures_test
