#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "chess/predicates/checks/safe_checks.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace chess_predicates_checks_safe_checks_test {

namespace {

uint8_t SafeCheck(const char* fen, const char* square) {
    TStandaloneBoard root;
    SetRootFromFEN(root, fen, 9);
    return HasSafeCheckByPiece(root, Sq(square));
}

TEST(HasSafeCheckByPiece, KnightCheckFromAGuardedSquare) {
    // The knight on e4 checks from d6 or f6; the pawn on e7 guards both.
    EXPECT_EQ(SafeCheck("4k3/4p3/8/8/4N3/8/8/7K w - - 0 1", "e4"), 0);
    EXPECT_EQ(SafeCheck("4k3/8/8/8/4N3/8/8/7K w - - 0 1", "e4"), 1);
}

TEST(HasSafeCheckByPiece, RookCheckNextToTheKingNeedsCover) {
    // Rd1-d8+ lands next to the king (the pawn on e6 shuts the e-file).
    EXPECT_EQ(SafeCheck("4k3/8/4p3/8/8/8/8/3R3K w - - 0 1", "d1"), 0);
    // The bishop on a5 covers d8 and no other black man can take there.
    EXPECT_EQ(SafeCheck("4k3/8/4p3/B7/8/8/8/3R3K w - - 0 1", "d1"), 1);
    // A black knight on b7 can take on d8.
    EXPECT_EQ(SafeCheck("4k3/1n6/4p3/B7/8/8/8/3R3K w - - 0 1", "d1"), 0);
}

TEST(HasSafeCheckByPiece, DoubleStepTakenEnPassant) {
    // e2-e4+ with the black king on f5; d3 covers e4, but d4xe3 takes it.
    EXPECT_EQ(SafeCheck("8/8/8/5k2/3p4/3P4/4P3/7K w - - 0 1", "e2"), 0);
    EXPECT_EQ(SafeCheck("8/8/8/5k2/8/3P4/4P3/7K w - - 0 1", "e2"), 1);
}

TEST(HasSafeCheckByPiece, NoPieceOrNoCheck) {
    EXPECT_EQ(SafeCheck("4k3/8/8/8/8/8/8/3R3K w - - 0 1", "c3"), 0);  // empty square
    EXPECT_EQ(SafeCheck("4k3/8/8/8/8/8/8/B6K w - - 0 1", "a1"), 0);   // bishop on the other colour
    EXPECT_EQ(SafeCheck("4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", "e2"), 0); // a black man
}

TEST(HasSafeCheckByPiece, DiscoveredCheckByAKingStepOffTheLine) {
    // The white king on e4 screens the rook e1 from the black king e8.
    EXPECT_EQ(SafeCheck("4k3/8/8/8/4K3/8/8/4R3 w - - 0 1", "e4"), 1);
    // Without the rook no step of the king checks.
    EXPECT_EQ(SafeCheck("4k3/8/8/8/4K3/8/8/8 w - - 0 1", "e4"), 0);
}

TEST(HasSafeCheckByPiece, RepetitionOfFourPliesEarlierIsNoCheck) {
    TSearchFixture fixture;
    TChessboard& root = fixture.SetRoot("4k3/8/4p3/B7/8/8/8/3R3K w - - 0 1", 9);
    EXPECT_EQ(HasSafeCheckByPiece(root, Sq("d1")), 1);
    TChessboard& a = fixture.Play(root, "d1d8");
    TChessboard& b = fixture.Play(a, "e8e7");
    TChessboard& c = fixture.Play(b, "d8d1");
    TChessboard& d = fixture.Play(c, "e7e8");
    // Rd1-d8+ again would give the position after the first check.
    EXPECT_EQ(HasSafeCheckByPiece(d, Sq("d1")), 0);
    EXPECT_TRUE(HasSafeCheckWithPiece(d, Sq("d1")));
    // Beyond the stipulation it does not count as a repetition.
    fixture.problem.m_nPliesCopy = 7;
    EXPECT_EQ(HasSafeCheckByPiece(d, Sq("d1")), 1);
}

TEST(HasSafeCheckByPiece, KingThatLeftAndCameBackHasLostItsCastling) {
    // The same squares as after the first check, but the black king has been
    // to e7 and back: Black can no longer castle, so nothing repeats.
    TSearchFixture fixture;
    TChessboard& root = fixture.SetRoot("4k2r/7p/4p3/B7/8/8/8/3R3K w k - 0 1", 9);
    TChessboard& a = fixture.Play(root, "d1d8");
    TChessboard& b = fixture.Play(a, "e8e7");
    TChessboard& c = fixture.Play(b, "d8d1");
    TChessboard& d = fixture.Play(c, "e7e8");
    EXPECT_EQ(HasSafeCheckByPiece(d, Sq("d1")), 1);
    // Once the rights are gone at both ends of the cycle, the check repeats.
    TChessboard& e = fixture.Play(d, "d1d8");
    TChessboard& f = fixture.Play(e, "e8f7");
    TChessboard& g = fixture.Play(f, "d8d1");
    TChessboard& h = fixture.Play(g, "f7e8");
    EXPECT_EQ(HasSafeCheckByPiece(h, Sq("d1")), 0);
}

TEST(HasSafeCheckByPiece, BlackToMovePassesFirst) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/4p3/B7/8/8/8/3R3K b - - 0 1", 10);
    EXPECT_EQ(HasSafeCheckByPiece(root, Sq("d1")), 1);
    SetRootFromFEN(root, "4k3/8/4p3/8/8/8/8/3R3K b - - 0 1", 10);
    EXPECT_EQ(HasSafeCheckByPiece(root, Sq("d1")), 0);
    // Black in check cannot pass: no answer is made up.
    SetRootFromFEN(root, "4k3/8/8/B7/8/8/8/3RR2K b - - 0 1", 10);
    EXPECT_EQ(HasSafeCheckByPiece(root, Sq("d1")), 0);
}

TEST(HasSafeCheckWithPiece, EnPassantOpeningADiagonal) {
    TSearchFixture fixture;
    // After d7-d5 the pawn e5 takes en passant and opens b2-g7 onto the king h8.
    TChessboard& root = fixture.SetRoot("7k/3p4/8/4P3/8/8/1B6/K7 b - - 0 1", 10);
    TChessboard& after = fixture.Play(root, "d7d5");
    EXPECT_TRUE(HasSafeCheckWithPiece(after, Sq("e5")));
    TChessboard& root2 = fixture.SetRoot("7k/3p4/8/4P3/8/8/8/K7 b - - 0 1", 10);
    TChessboard& after2 = fixture.Play(root2, "d7d5");
    EXPECT_FALSE(HasSafeCheckWithPiece(after2, Sq("e5")));
}

TEST(HasSafeCheckWithPiece, CastlingCheckFromTheRookCounts) {
    // O-O puts the rook on f1, checking the king on f8 from far away.
    TStandaloneBoard root;
    SetRootFromFEN(root, "5k2/8/8/8/8/8/8/4K2R w K - 0 1", 9);
    EXPECT_TRUE(HasSafeCheckWithPiece(root, Sq("e1")));
    // With the rook off its corner the king has no checking move.
    SetRootFromFEN(root, "5k2/8/8/8/8/8/8/4K1R1 w - - 0 1", 9);
    EXPECT_FALSE(HasSafeCheckWithPiece(root, Sq("e1")));
}

TEST(CountBlackPiecesNearBlackKing, KingAloneAndNeighbours) {
    TStandaloneBoard b;
    PlacePieces(b, "Ke1 kh8");
    EXPECT_EQ(CountBlackPiecesNearBlackKing(b), 0);
    PlacePieces(b, "Ke1 kh8 rf6 ng7 ph7 bd8");
    EXPECT_EQ(CountBlackPiecesNearBlackKing(b), 2); // the pawn and the far bishop not counted
}

} // namespace

}  // namespace chess_predicates_checks_safe_checks_test
