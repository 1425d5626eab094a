// Running black pawns and their capture status, the white pawn with the
// easiest way forward, and the first step of the white king's route.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "search/analysers/pawns/pawn_route_tests.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_analysers_pawns_pawn_route_tests_test {

namespace {

TEST(ClassifyRunningBlackPawns, CaptureStatusOfTheRunners) {
    TStandaloneBoard b;
    // The knight takes the c3 pawn and nothing takes back: status 2.
    PlacePieces(b, "Kh1 Na4 ka8 pc3");
    b.m_nPlies = 9;
    SquareList23 runners{}, stopped{};
    runners.Clear();
    stopped.Clear();
    uint8_t status[23] = {};
    ClassifyRunningBlackPawnsWithCaptures(b, runners, status, stopped);
    ASSERT_EQ(runners.Count(), 1);
    EXPECT_EQ(runners[0], Sq("c3"));
    EXPECT_EQ(status[0], RUNNER_TAKEN);
    // Defended by the d4 pawn the capture is no win: the quick test alone says yes.
    PlacePieces(b, "Kh1 Na4 ka8 pc3 pd4");
    runners.Clear();
    ClassifyRunningBlackPawnsWithCaptures(b, runners, status, stopped);
    ASSERT_GE(runners.Count(), 1);
    EXPECT_EQ(runners[0], Sq("c3"));
    EXPECT_EQ(status[0], RUNNER_QUICK_ONLY);
    // The plain form lists the same runners and leaves the statuses alone.
    SquareList23 plain{};
    plain.Clear();
    uint8_t untouched[23] = {7};
    ClassifyRunningBlackPawns(b, plain, untouched, stopped);
    EXPECT_TRUE(plain.Equals(runners));
    EXPECT_EQ(untouched[0], 7);
}

TEST(ClassifyRunningBlackPawns, EnPassantAfterTheDoubleStep) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/4p3/8/3P4/8/8/8/7K w - - 0 1", 9);
    TChessboard& afterStep = f.Play(f.Play(root, "h1g1"), "e7e5");
    SquareList23 runners{}, stopped{};
    runners.Clear();
    stopped.Clear();
    uint8_t status[23] = {};
    ClassifyRunningBlackPawnsWithCaptures(afterStep, runners, status, stopped);
    ASSERT_EQ(runners.Count(), 1);
    EXPECT_EQ(status[0], RUNNER_TAKEN);
}

TEST(FindMostAdvancedFreeWhitePawn, FewestObstaclesInFront) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ka1");
    EXPECT_EQ(FindMostAdvancedFreeWhitePawn(b), NO_SQUARE);
    PlacePieces(b, "Kh1 Pb6 Pg6 Pc2 ka1 rg8");
    EXPECT_EQ(FindMostAdvancedFreeWhitePawn(b), Sq("b6"));
    PlacePieces(b, "Kh1 Pb6 Pg6 Pc2 ka1");
    EXPECT_EQ(FindMostAdvancedFreeWhitePawn(b), Sq("g6")); // equal: the one nearer the h-file
    PlacePieces(b, "Kh1 Pb6 Pg5 ka1 rb8");
    EXPECT_EQ(FindMostAdvancedFreeWhitePawn(b), Sq("b6")); // alone on the most advanced rank
    // b6 meets two controlled squares (8); g6 meets g7 beside the king (4)
    // and the king itself (2), its own square not counted as controlled.
    PlacePieces(b, "Kh1 Pb6 Pg6 kg8 ra7 nd7");
    EXPECT_EQ(FindMostAdvancedFreeWhitePawn(b), Sq("g6"));
}

TEST(FindWhiteKingRouteStepWithPromotions, FirstStepTowardsTheBlackKing) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/8/8/8/8/8/K7 w - - 0 1", 21);
    const uint8_t step = FindWhiteKingRouteStepWithPromotions(root);
    ASSERT_NE(step, NO_SQUARE);
    EXPECT_EQ(KingDistance(step, Sq("a1")), 1);
    EXPECT_LT(KingDistance(step, Sq("h8")), KingDistance(Sq("a1"), Sq("h8")));
    // Walled in by its own pieces the king has no way.
    TChessboard& walled = f.SetRoot("7k/8/8/8/8/8/NN6/KN6 w - - 0 1", 21);
    EXPECT_EQ(FindWhiteKingRouteStepWithPromotions(walled), NO_SQUARE);
}

} // namespace

}  // namespace search_analysers_pawns_pawn_route_tests_test
