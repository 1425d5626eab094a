#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "search/analysers/pawns/pawn_races.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace search_analysers_pawns_pawn_races_test {

namespace {

TEST(TestBlackPawnRun, WhiteToMoveTakesThePawn) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k6K/8/8/8/3p4/4P3/8/8 w - - 0 1", 9);
    EXPECT_EQ(TestBlackPawnRun(root, 3, 3, nullptr), PAWN_RUN_TAKEN);
}

TEST(TestBlackPawnRun, BlackToMoveCapturesIntoPromotion) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k6K/8/8/8/8/8/3p4/4R3 b - - 0 1", 8);
    EXPECT_EQ(TestBlackPawnRun(root, 3, 1, nullptr), PAWN_RUN_FREE);
}

TEST(TestBlackPawnRun, OwnPawnAheadStopsIt) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k6K/8/8/3p4/8/3p4/8/8 b - - 0 1", 8);
    EXPECT_EQ(TestBlackPawnRun(root, 3, 4, nullptr), PAWN_RUN_STOPPED);
}

TEST(TestBlackPawnRun, LoneOfficerStopsItAndIsReported) {
    TStandaloneBoard root;
    // The rook holds the file; nothing helps it, so it is reported.
    SetRootFromFEN(root, "k6K/8/8/8/3p4/8/8/3R4 b - - 0 1", 8);
    uint8_t blocked = 0;
    EXPECT_EQ(TestBlackPawnRun(root, 3, 3, &blocked), PAWN_RUN_STOPPED);
    EXPECT_EQ(blocked, 1);
    // With the black king beside the square in front the rook no longer stops it at once.
    SetRootFromFEN(root, "7K/8/8/8/3p4/4k3/8/3R4 b - - 0 1", 8);
    blocked = 0;
    EXPECT_NE(TestBlackPawnRun(root, 3, 3, &blocked), PAWN_RUN_FREE);
}

TEST(CanBlackKnightCatchPawn, StepInFrontOfThePawn) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k6K/3n4/8/5P2/8/8/8/8 b - - 0 1", 8);
    EXPECT_TRUE(CanBlackKnightCatchPawn(root, Sq("d7"), 5, 4, -1));
}

TEST(CanBlackKnightStopPawn, KnightOnThePawnsFileAheadCatchesIt) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k4n2/8/8/8/4P3/8/8/K7 w - - 0 1", 9);
    TNodeSnapshot before(b);
    EXPECT_TRUE(CanBlackKnightStopPawn(b, Sq("f8"), 4, 3));
    EXPECT_EQ(before.Differences(b), "");
    // A knight on the pawn's own square, and one off the board.
    EXPECT_FALSE(CanBlackKnightStopPawn(b, Sq("e4"), 4, 3));
    EXPECT_FALSE(CanBlackKnightStopPawn(b, 200, 7, 5));
}

TEST(CanBlackKnightStopPawn, TheRaceGoesOnOverSeveralJumps) {
    // From b1 the knight stops the a-pawn at once on a3; from h1, racing the
    // pawn on a6 jump by jump, it never gets near it.
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/8/8/8/8/8/P7/1n5K w - - 0 1", 9);
    TNodeSnapshot before(b);
    EXPECT_TRUE(CanBlackKnightCatchPawn(b, Sq("b1"), 0, 1, -1));
    EXPECT_EQ(before.Differences(b), "");
    SetRootFromFEN(b, "k7/8/P7/8/8/8/8/K6n w - - 0 1", 9);
    EXPECT_FALSE(CanBlackKnightStopPawn(b, Sq("h1"), 0, 5));
}

TEST(CanBlackKnightStopPawn, TheLastJumpMeetsThePawnOnItsPromotionSquare) {
    // Against the pawn on a5 the knight from c1 lands beside the promotion
    // square only on the jump on which the pawn reaches it (c1-b3-c5-a6-b8):
    // the race must run until the pawn stands on the eighth rank.
    TStandaloneBoard b;
    SetRootFromFEN(b, "7k/8/8/P7/8/8/8/2n4K w - - 0 1", 9);
    TNodeSnapshot before(b);
    EXPECT_TRUE(CanBlackKnightStopPawn(b, Sq("c1"), 0, 4));
    EXPECT_EQ(before.Differences(b), "");
}

TEST(MapBlackBishopDistances, MovesAlongTheDiagonals) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/8/8/8/8/8/8/b6K b - - 0 1", 8);
    int8_t map[64];
    std::memset(map, -1, sizeof map);
    map[Sq("h8")] = 0;
    SquareList64 frontier;
    frontier.Clear();
    frontier.Add(uint8_t(Sq("h8")));
    EXPECT_EQ(MapBlackBishopDistances(root, map, frontier, Sq("a1")), 0);
    EXPECT_EQ(map[Sq("a1")], 1);
    EXPECT_EQ(map[Sq("d4")], 1);
    EXPECT_EQ(map[Sq("f8")], 2);
    EXPECT_LT(map[Sq("a2")], 0); // the other square colour is never reached
    EXPECT_EQ(frontier.Count(), 0);
}

} // namespace

}  // namespace search_analysers_pawns_pawn_races_test
