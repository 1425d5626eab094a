#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/forcing/remote_king_pattern.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_forcing_remote_king_pattern_test {

namespace {

// Black: Kd5 in the open, Rh8 and Bg8 shut in by their own pawns f7 and h7.
// White: Ka1 four squares away and Qb2, which checks safely from b5.
constexpr const char* kPattern = "6br/5p1p/8/3k4/8/8/1Q6/K7 w - - 0 1";

bool Pattern(const char* fen, uint8_t flag = 0, int plies = 11) {
    TStandaloneBoard root;
    SetRootFromFEN(root, fen, plies);
    return TestRemoteBlackKingPattern(root, flag);
}

TEST(TestRemoteBlackKingPattern, HoldsForTheRemoteKing) {
    EXPECT_TRUE(Pattern(kPattern));
    // A non-zero flag asks for SH_DONTLETFIGUREUNBLOCK as well.
    EXPECT_FALSE(Pattern(kPattern, 1));
}

TEST(TestRemoteBlackKingPattern, FailsWithKingsThreeApartOrOnlyMinorPieces) {
    EXPECT_FALSE(Pattern("6br/5p1p/8/3k4/8/K7/1Q6/8 w - - 0 1")); // Ka3-d5: three apart
    EXPECT_FALSE(Pattern("6bn/5p1p/8/3k4/8/8/1Q6/K7 w - - 0 1")); // a knight instead of the rook
}

TEST(TestRemoteBlackKingPattern, FailsWhenTheWhiteKingCannotWalkUp) {
    // Two moves are too few for the walk of four steps.
    EXPECT_FALSE(Pattern(kPattern, 0, 3));
    // The search data's excluded squares close the king in.
    TStandaloneBoard root;
    SetRootFromFEN(root, kPattern, 11);
    for (const char* s : {"a2", "b1"})
        root.m_pSearchData->m_RouteExcludedSquares.Add(uint8_t(Sq(s)));
    EXPECT_FALSE(TestRemoteBlackKingPattern(root, 0));
}

TEST(HasSafeWhiteCheck, KingStepsOnlyWhenTheyUncoverACheck) {
    TStandaloneBoard root;
    // The king e4 steps off the e-file and the rook e1 checks.
    SetRootFromFEN(root, "4k3/8/8/8/4K3/8/8/4R3 w - - 0 1", 9);
    EXPECT_TRUE(HasSafeWhiteCheck(root));
    // A bare king never checks.
    SetRootFromFEN(root, "4k3/8/8/8/4K3/8/8/8 w - - 0 1", 9);
    EXPECT_FALSE(HasSafeWhiteCheck(root));
    // Black to move passes first; in check it cannot, and nothing is made up.
    SetRootFromFEN(root, "4k3/8/8/8/4K3/8/8/4R3 b - - 0 1", 10);
    EXPECT_TRUE(HasSafeWhiteCheck(root));
    SetRootFromFEN(root, "4k3/8/8/8/8/2K5/8/4R3 b - - 0 1", 10);
    EXPECT_FALSE(HasSafeWhiteCheck(root));
    // The knight e5 uncovers the rook's check wherever it goes.
    SetRootFromFEN(root, "4k3/8/8/4N3/8/8/8/K3R3 w - - 0 1", 9);
    EXPECT_TRUE(HasSafeWhiteCheck(root));
    // With a black rook on e7 the line is shut and the knight has no check.
    SetRootFromFEN(root, "4k3/2r1r3/8/4N3/8/8/8/K3R3 w - - 0 1", 9);
    EXPECT_FALSE(HasSafeWhiteCheck(root));
}

TEST(CountBlockedWhitePieces, KnightInTheCornerAndShutInPieces) {
    TStandaloneBoard b;
    // Knight a1: b3 and c2 hold fixed white pawns (black men in front).
    PlacePieces(b, "Kh1 kh8 Na1 Pb3 Pc2 pb4 pc3");
    EXPECT_EQ(CountBlockedWhitePieces(b), 1);
    // A black man on d3 gives the pawn c2 a capture: it is no longer fixed.
    PlacePieces(b, "Kh1 kh8 Na1 Pb3 Pc2 pb4 pc3 pd3");
    EXPECT_EQ(CountBlockedWhitePieces(b), 0);
    // A bishop in the corner behind a fixed pawn.
    PlacePieces(b, "Kh1 kh8 Ba1 Pb2 pb3");
    EXPECT_EQ(CountBlockedWhitePieces(b), 1);
}

TEST(HasBlackPawnPairOnSecondRank, ProtectedPawnInFrontOfAWhiteOfficer) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka8 kh8 pc2 pd3 Rc1");
    EXPECT_TRUE(HasBlackPawnPairOnSecondRank(b));
    PlacePieces(b, "Ka8 kh8 pc2 pd3 Pc1"); // a pawn in front is no officer
    EXPECT_FALSE(HasBlackPawnPairOnSecondRank(b));
    PlacePieces(b, "Ka8 kh8 pc2 Rc1"); // no protector
    EXPECT_FALSE(HasBlackPawnPairOnSecondRank(b));
}

TEST(CountMobileBlackOfficers, CountedAfterAWhitePass) {
    TStandaloneBoard root;
    // White to move: after White's pass the rook h8 and the bishop g8 are shut in.
    SetRootFromFEN(root, kPattern, 11);
    EXPECT_EQ(CountMobileBlackOfficers(root), 0);
    // A free knight on a8 moves without allowing mate in one or being lost.
    SetRootFromFEN(root, "n5br/5p1p/8/3k4/8/8/1Q6/K7 w - - 0 1", 11);
    EXPECT_EQ(CountMobileBlackOfficers(root), 1);
}

} // namespace

}  // namespace search_forcing_remote_king_pattern_test
