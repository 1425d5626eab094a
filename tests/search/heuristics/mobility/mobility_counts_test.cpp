#include "search/heuristics/mobility/mobility_counts.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "search/heuristics/branches/knight_and_key_figure_branches.h"
#include "search/heuristics/logging_test_predicates.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_heuristics_mobility_mobility_counts_test {

namespace {

TEST(MobileBlackPieces, TwoRooksCountTwoAndTheSecondIsNoted) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/1r6/8/8/8/8/6r1/K7 b - - 0 1", 10);
    EXPECT_EQ(CountMobileBlackPiecesUpToTwo(b), 2);
    EXPECT_EQ(b.m_pSearchData->m_chMobileBlackPieceSquare, Sq("b7"));
    EXPECT_EQ(FindMobileBlackPiece(b), 1);
    EXPECT_EQ(b.m_pSearchData->m_chMobileBlackPieceSquare, Sq("g2"));
    EXPECT_EQ(CountMovableBlackPieces(b), 2);
    // White to move passes first.
    SetRootFromFEN(b, "k7/1r6/8/8/8/8/6r1/K7 w - - 0 1", 9);
    EXPECT_EQ(CountMobileBlackPiecesUpToTwo(b), 2);
    // King and pawns do not count.
    SetRootFromFEN(b, "k7/p7/8/8/8/8/8/K7 b - - 0 1", 10);
    EXPECT_EQ(CountMobileBlackPiecesUpToTwo(b), 0);
}

TEST(MobileWhitePieces, KingCountsAndCheckRules) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/8/8/8/4p3/4P3/8/K7 w - - 0 1", 9);
    EXPECT_EQ(CountMobileWhitePieces(b), 1); // the king; the e3 pawn is blocked
    // Checkmated: no legal king move gives 0.
    SetRootFromFEN(b, "8/8/8/8/8/1k6/1q6/K7 w - - 0 1", 9);
    EXPECT_EQ(CountMobileWhitePieces(b), 0);
    // Black to move: Black passes first.
    SetRootFromFEN(b, "k7/8/8/8/8/8/8/K6R b - - 0 1", 10);
    EXPECT_EQ(CountMobileWhitePieces(b), 2);
    // Black in check cannot pass: the white pieces are counted as they stand.
    SetRootFromFEN(b, "k6R/8/8/8/8/8/8/K7 b - - 0 1", 10);
    EXPECT_EQ(CountMobileWhitePieces(b), 2);
}

TEST(MobileWhitePieces, OnlyMoveOntoAHelplessWatchedFigureDoesNotCount) {
    TStandaloneBoard b;
    // The d4 pawn can only take the watched knight on e5, which the e1 rook
    // pins against its king and the f6 pawn defends.
    SetRootFromFEN(b, "4k3/8/5p2/3pn3/3P4/8/8/K3R3 w - - 0 1", 9);
    b.m_nHeuristics |= 0x80; // SH_DONTLETFIGUREUNBLOCK
    b.m_aFigureSquares[0] = uint8_t(Sq("e5"));
    EXPECT_EQ(CountMobileWhitePieces(b), 2); // the king and the rook
    b.m_aFigureSquares[0] = NO_SQUARE;
    EXPECT_EQ(CountMobileWhitePieces(b), 3);
}

TEST(BlackRepliesMatedInFour, StalemateAndCheckmate) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", 10);
    EXPECT_FALSE(AreAllBlackRepliesMatedInFour(b));
    SetRootFromFEN(b, "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 10);
    EXPECT_TRUE(AreAllBlackRepliesMatedInFour(b));
}

TEST(BlackMobilityClass, StalemateMateAndPawnMoves) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", 10);
    EXPECT_EQ(ClassifyBlackMobility(b), 0); // stalemate
    EXPECT_FALSE(HasBlackReplyCutOrShortMate(b));
    SetRootFromFEN(b, "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 10);
    EXPECT_EQ(ClassifyBlackMobility(b), 1); // mate
    SetRootFromFEN(b, "k7/2Q5/1K6/8/8/p1p1p3/8/8 b - - 0 1", 10);
    EXPECT_EQ(ClassifyBlackMobility(b), 0); // three pawn moves
    SetRootFromFEN(b, "k7/2Q5/1K6/8/8/p1p5/8/8 b - - 0 1", 10);
    EXPECT_EQ(ClassifyBlackMobility(b), 2); // two pawn moves, the king shut in on the edge
    SetRootFromFEN(b, "k7/2Q5/1K6/8/8/p7/8/8 b - - 0 1", 10);
    EXPECT_EQ(ClassifyBlackMobility(b), 1); // one move
}

TEST(MateWithSingleDefences, BudgetOfOneWithoutMateInOne) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/8/8/8/8/8/8/K6R w - - 0 1", 9);
    EXPECT_FALSE(FindMateWithSingleDefences(b, 1));
    SetRootFromFEN(b, "k7/8/1K6/8/8/8/8/7R w - - 0 1", 9);
    EXPECT_TRUE(FindMateWithSingleDefences(b, 1)); // Rh8 mates at once
}

} // namespace

namespace {

// A move is free when it gives no check, leaves the black queen alone and
// allows no mate in one: whether White could win the moved piece does not
// matter, a check does, whatever may take the checking piece.
TEST(FreeBlackPieceMoves, ChecksAreNotFreeHangingPiecesAre) {
    struct Case {
        const char* fen;
        const char* square;
        int expected;
    } cases[] = {
        {"k6b/8/5p2/8/8/8/8/2K3R1 b - - 0 1", "h8", 1}, // Bg7 hangs to the g1 rook, but is quiet
        {"k6b/8/5p2/8/8/8/8/2K5 b - - 0 1", "h8", 1},   // Bg7 with nothing to take it
        {"n6k/8/1p6/3K4/8/8/P7/8 b - - 0 1", "a8", 0},  // Nc7+ is a check, though no white man reaches c7
        {"n6k/8/1p6/3K4/8/8/8/2R5 b - - 0 1", "a8", 0}, // the same check with the c1 rook to take it
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 10);
        EXPECT_EQ(int(CountFreeBlackPieceMoves(b, Sq(c.square))), c.expected) << c.fen;
    }
}

// The free moves of one black man counted for the side the caller cares
// about: Black to move counts them, White passes first, and White in check
// answers 1 only when every evasion leaves the man a free move and none takes it.
TEST(FreeMovesOfBlackPiece, EitherSideToMoveAndEvasions) {
    struct Case {
        const char* fen;
        int plies;
        const char* square;
        int expected;
    } cases[] = {
        {"7k/8/8/8/8/8/R7/n3K3 b - - 0 1", 10, "a1", 1},  // Nb3 is free, Nc2+ is a check
        {"7k/8/8/8/8/8/R7/n3K3 w - - 0 1", 9, "a1", 1},   // White passes first
        {"4r2k/8/8/8/8/8/R7/n3K3 w - - 0 1", 9, "a1", 1}, // after each evasion the knight keeps a free move
        {"7k/8/8/8/8/R7/4b3/3K4 w - - 0 1", 9, "e2", 0},  // Kxe2 takes the checking bishop
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, c.plies);
        EXPECT_EQ(int(CountFreeMovesOfBlackPiece(b, Sq(c.square))), c.expected) << c.fen;
    }
}

TEST(MobileWhitePieces, KingStepsThatUncoverCheckArePassedOver) {
    TStandaloneBoard b;
    // The rook on d1 checks the king on d4, whose legal steps c4, e3 and e4
    // all open the a1 bishop's diagonal onto h8: Black could not pass after
    // any of them, so the count is taken as the node stands, where only the
    // king can move.
    SetRootFromFEN(b, "7k/8/3p4/8/1p1K4/8/8/B2r4 w - - 0 1", 9);
    EXPECT_EQ(CountMobileWhitePieces(b), 1);
    // With a quiet step available (b5 stays off the diagonal, the d6 pawn
    // moved), the count is taken after that step and Black's pass: the king
    // and the now free bishop.
    SetRootFromFEN(b, "7k/8/8/8/1p1K4/8/8/B2r4 w - - 0 1", 9);
    EXPECT_EQ(CountMobileWhitePieces(b), 2);
}

} // namespace

}  // namespace search_heuristics_mobility_mobility_counts_test
