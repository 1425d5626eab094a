// Safe black moves, mobile pieces after a pass, the cone below a black pawn,
// White's attacks without the king and the last move's attack on a queen.
#include <gtest/gtest.h>

#include <random>

#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/predicates/mobility/mobility_predicates.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"
#include "support/reference_attacks.h"

namespace chess_predicates_mobility_mobility_predicates_test {

namespace {

TEST(MobilityPredicates, EnPassantFreesABlockedPawn) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/8/8/8/4p3/4N3/3P4/7K w - - 0 1", 11);
    EXPECT_FALSE(CanBlackPieceMove(root, 4, 3)); // e4 is blocked by the knight e3
    TChessboard& node = PlayByHand(root, "d2-d4");
    EXPECT_TRUE(CanBlackPieceMove(node, 4, 3)); // exd3 en passant
}

TEST(MobilityPredicates, KingWhoseEveryMoveAllowsMate) {
    // The black king h8 is Black's only piece; Kg8 is met by Ra8 mate.
    TStandaloneBoard b;
    SetRootFromFEN(b, "7k/R7/6K1/8/8/8/8/8 b - - 0 1", 10);
    TNodeSnapshot before(b);
    EXPECT_FALSE(HasSafeBlackPieceMove(b, Sq("h8"), false));
    EXPECT_FALSE(HasSafeBlackPieceMove2(b, Sq("h8"), false));
    EXPECT_EQ(before.Differences(b), "");
    // A knight whose moves allow no mate has safe moves, but none that capture.
    SetRootFromFEN(b, "k7/8/8/8/8/8/8/n5KR b - - 0 1", 10);
    EXPECT_TRUE(HasSafeBlackPieceMove2(b, Sq("a1"), false));
    EXPECT_FALSE(HasSafeBlackPieceMove2(b, Sq("a1"), true)); // no captures
}

TEST(MobilityPredicates, EnPriseMoveIsNotSafe) {
    // The knight a1 can go to b3 (where the pawn a2 takes it) or c2 (free).
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/8/8/8/8/8/P6K/n7 b - - 0 1", 10);
    EXPECT_TRUE(HasSafeBlackPieceMove(b, Sq("a1"), false));
    SetRootFromFEN(b, "k7/8/8/8/8/8/P7/n2K4 b - - 0 1", 10);
    // Now c2 is next to the white king and b3 in front of the pawn: White
    // simply wins the knight on either, so only the en-prise test refuses
    // them; without it a quiet move that loses the piece is still a move.
    EXPECT_FALSE(HasSafeBlackPieceMove(b, Sq("a1"), false));
    EXPECT_TRUE(HasSafeBlackPieceMove2(b, Sq("a1"), false));
    // With the c4 pawn guarding b3 the knight there is only en prise to the
    // cheaper pawn, not lost outright: that matters only with the test.
    SetRootFromFEN(b, "k7/8/8/8/2p5/8/P7/n2K4 b - - 0 1", 10);
    EXPECT_FALSE(HasSafeBlackPieceMove(b, Sq("a1"), false));
    EXPECT_TRUE(HasSafeBlackPieceMove2(b, Sq("a1"), false));
}

TEST(MobilityPredicates, CheckingMoveIsNotSafeEvenWhenItsPieceHolds) {
    // e3-e2+ is the pawn's only move; the h5 bishop covers e2, so White
    // cannot win the pawn, but a check is passed over all the same.
    TStandaloneBoard b;
    SetRootFromFEN(b, "7k/8/8/7b/Q7/4p3/8/5K2 b - - 0 1", 10);
    EXPECT_FALSE(HasSafeBlackPieceMove(b, Sq("e3"), false));
    EXPECT_FALSE(HasSafeBlackPieceMove2(b, Sq("e3"), false));
    // With the king on g1 the same push gives no check and is safe.
    SetRootFromFEN(b, "7k/8/8/7b/Q7/4p3/8/6K1 b - - 0 1", 10);
    EXPECT_TRUE(HasSafeBlackPieceMove(b, Sq("e3"), false));
    EXPECT_TRUE(HasSafeBlackPieceMove2(b, Sq("e3"), false));
}

TEST(MobilityPredicates, MobilePiecesAfterAPass) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/8/8/8/8/8/8/n3K2R w - - 0 1", 9);
    // White passes; the king a8 and the knight a1 have safe moves.
    EXPECT_EQ(CountMobileBlackPieces2(b), 2);
    SquareList64 list{};
    SetRootFromFEN(b, "k7/8/8/8/8/8/8/n3K2R b - - 0 1", 10);
    EXPECT_EQ(ListMobileWhitePieces(b, &list), 2); // the king and the rook
    EXPECT_EQ(list.Count(), 2);
    // Black to move and in check cannot pass: 0.
    SetRootFromFEN(b, "k6R/8/8/8/8/8/8/4K3 b - - 0 1", 10);
    ASSERT_NE(b.m_chBlackCheck, -1);
    EXPECT_EQ(ListMobileWhitePieces(b, nullptr), 0);
}

// A checking move is no safe move, whatever White can answer: g3xf2+ is the
// pawn's only capture, so the king alone counts.
TEST(MobilityPredicates, MobilePiecesPassOverACheck) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "R7/8/8/3k4/8/6p1/5N2/4K3 b - - 0 1", 10);
    EXPECT_EQ(CountMobileBlackPieces2(b), 1);
}

// The count's own safe-move test also refuses a move after which White wins a
// black officer: the king's free squares b6, c6 and d6 leave the knight on c4
// to the rook, and the pawns take the squares that keep it guarded.
TEST(MobilityPredicates, SafeMoveOfTheCountKeepsTheOfficersGuarded) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "8/8/8/2k5/P1n1P3/P3P3/8/2R4K b - - 0 1", 10);
    EXPECT_TRUE(HasSafeBlackPieceMove(b, Sq("c5"), false));
    EXPECT_FALSE(HasSafeBlackPieceMove4(b, Sq("c5"), false));
}

TEST(MobilityPredicates, ConeBelowABlackPawn) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 pd5 kh8");
    EXPECT_TRUE(IsBlackPawnConeClear(b, 3, 4));
    // A white pawn anywhere in the three files below, even one that cannot reach d.
    PlacePieces(b, "Ka1 pd5 Pe2 pe3 kh8");
    EXPECT_FALSE(IsBlackPawnConeClear(b, 3, 4));
    // On the first rank only the white king next to it matters.
    PlacePieces(b, "Kc2 pd1 kh8");
    EXPECT_FALSE(IsBlackPawnConeClear(b, 3, 0));
    PlacePieces(b, "Kf3 pd1 kh8");
    EXPECT_TRUE(IsBlackPawnConeClear(b, 3, 0));
}

TEST(MobilityPredicates, ConeBelowABlackPawnOnlyCountsWhatStandsInIt) {
    // The cone is the pawn's file and the two beside it below the pawn: a free
    // white officer watching the file from outside it, or one inside it that
    // is not shut in, leaves the cone clear; a white king or pawn in it does not.
    struct Case {
        const char* fen;
        const char* pawn;
        bool clear;
    };
    const Case cases[] = {
        {"k7/8/8/8/8/7p/8/K7 b - - 0 1", "h3", true},
        {"k7/8/8/8/8/7p/8/KR6 b - - 0 1", "h3", true},   // the rook on b1 watches h1 from outside
        {"k7/8/8/8/8/7p/7N/K7 b - - 0 1", "h3", true},   // the knight in the way is free
        {"k7/8/8/8/8/7p/6P1/K7 b - - 0 1", "h3", false}, // a white pawn beside h2
        {"k7/8/8/8/8/7p/8/6K1 b - - 0 1", "h3", false},  // the white king beside h1
        {"k7/8/4p3/8/8/7B/8/K7 b - - 0 1", "e6", true},
        // A black man on the file below, pinned along a rank against its king.
        {"8/8/4p3/8/R2nk3/8/8/7K b - - 0 1", "e6", true},
        {"8/8/3p4/8/R2nk3/8/8/7K b - - 0 1", "d6", false},
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 10);
        const int s = Sq(c.pawn);
        EXPECT_EQ(IsBlackPawnConeClear(node, s % 8, s / 8), c.clear) << c.fen;
    }
}

// On every square of random positions, White's attack without the king is
// what a plain walk over White's other men finds.
TEST(MobilityPredicates, AttacksWithoutTheKingOnRandomPositions) {
    std::mt19937 rng(2025);
    int attacked = 0, free = 0;
    for (int n = 0; n < 3000; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 2 + n % 8, 2 + n % 6);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        for (int s = 0; s < 64; ++s) {
            const bool expected = !NaiveAttackers(squares, s, true, false).empty();
            EXPECT_EQ(IsSquareAttackedByWhiteWithoutKing(b, s & 7, s >> 3), expected) << n << " square " << s;
            (expected ? attacked : free) += 1;
        }
    }
    EXPECT_GT(attacked, 20000);
    EXPECT_GT(free, 20000);
}

TEST(MobilityPredicates, AttacksWithoutTheKingAndOnTheQueen) {
    TStandaloneBoard b;
    PlacePieces(b, "Kd3 ka8");
    EXPECT_FALSE(IsSquareAttackedByWhiteWithoutKing(b, 3, 3));
    PlacePieces(b, "Kh1 Pc3 ka8");
    EXPECT_TRUE(IsSquareAttackedByWhiteWithoutKing(b, 3, 3));
    PlacePieces(b, "Kh1 Bg7 Pf6 ka8");
    EXPECT_FALSE(IsSquareAttackedByWhiteWithoutKing(b, 3, 3)); // the pawn screens
    // The knight d4 leaves the d-file and uncovers the rook d1 onto the queen d8.
    TStandaloneBoard root;
    SetRootFromFEN(root, "k2q4/8/8/8/3N4/8/8/3R3K w - - 0 1", 9);
    EXPECT_TRUE(IsBlackQueenAttackedByLastMove(PlayByHand(root, "Nd4-f3")));
    EXPECT_FALSE(IsBlackQueenAttackedByLastMove(PlayByHand(root, "Rd1-e1")));
    // A pass attacks nothing, though its squares are those of the king beside the queen.
    TStandaloneBoard checked;
    SetRootFromFEN(checked, "k7/8/8/8/8/8/1q6/K7 w - - 0 1", 9);
    TChessboard& pass = ChildOnNextRecord(checked);
    MakeWhiteNullMove(pass);
    EXPECT_FALSE(IsBlackQueenAttackedByLastMove(pass));
}

} // namespace

} // namespace chess_predicates_mobility_mobility_predicates_test
