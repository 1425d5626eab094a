#include "search/seasnake/king_trap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/heuristic_bits.h"
#include "chess/board/position_cache.h"
#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_seasnake_king_trap_test {

namespace {

TEST(KingIsland, AttackedSquareIsATrapAndTheNodeIsRestored) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "3rk3/8/8/8/8/8/8/4K3 w - - 0 1", 9);
    const TChessboard before = b;
    EXPECT_TRUE(CanWhiteKingBeCaughtOnAnIsland(b, 3, 3)); // d4 on the rook's file
    EXPECT_EQ(std::memcmp(&before, &b, sizeof(TChessboard)), 0);
    // A black pawn square the pawn of c5 guards.
    TStandaloneBoard p;
    SetRootFromFEN(p, "4k3/8/8/2p5/3p4/8/8/4K3 w - - 0 1", 9);
    EXPECT_TRUE(CanWhiteKingBeCaughtOnAnIsland(p, 3, 3));
    EXPECT_EQ(p.m_aPieceCounts[CNT_BP], 2);
    EXPECT_EQ(p.WhiteKingSquare(), Sq("e1"));
}

TEST(KingIsland, NoPawnAboveMeansNoTrap) {
    TStandaloneBoard b;
    // Black pawns only beside the file, or directly above the king's square.
    SetRootFromFEN(b, "4k3/8/8/2p5/3p4/8/8/4K3 w - - 0 1", 9);
    EXPECT_FALSE(CanWhiteKingBeCaughtOnAnIsland(b, 3, 2)); // d3: d4 stands right above
    EXPECT_FALSE(CanWhiteKingBeCaughtOnAnIsland(b, 6, 2)); // g3: nothing in the file
}

TEST(KingIsland, WhitePieceOnTheSquareThrows) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "4k3/8/8/8/8/8/3N4/4K3 w - - 0 1", 9);
    try {
        CanWhiteKingBeCaughtOnAnIsland(b, 3, 1);
        FAIL() << "no exception";
    } catch (const ChessException& e) {
        EXPECT_STREQ(e.what(), "Error in CanWhiteKingBeCaughtOnAnIsland");
    }
    EXPECT_THROW(CanWhiteKingBeCaughtOnAnIsland(b, 4, 0), ChessException); // its own square
    EXPECT_THROW(CanWhiteKingBeCaughtOnAnIsland(b, 4, 7), ChessException); // a black king
}

TEST(KingStepsOnMap, WalksOverAllowedSquares) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 9);
    int8_t open[64];
    std::memset(open, 1, sizeof(open));
    EXPECT_EQ(CountKingStepsOnMap(b, 4, 0, 4, 1, open), 1);  // e1-e2
    EXPECT_EQ(CountKingStepsOnMap(b, 4, 0, 5, 1, open), 1);  // e1-f2
    EXPECT_EQ(CountKingStepsOnMap(b, 4, 0, 4, 0, open), 0);  // already there
    EXPECT_EQ(CountKingStepsOnMap(b, 4, 0, 4, 2, open), 2);  // e1-e3
    EXPECT_EQ(CountKingStepsOnMap(b, 4, 0, 9, 0, open), 255); // off the board
    // A wall on the second rank leaves no walk.
    int8_t wall[64];
    std::memcpy(wall, open, sizeof(wall));
    for (int f = 0; f < 8; ++f) wall[8 + f] = 0;
    EXPECT_EQ(CountKingStepsOnMap(b, 4, 0, 4, 2, wall), 255);
    // Barred squares are walked round (the walk is depth-first, so only its
    // existence and that it is longer than the straight one are certain).
    int8_t gap[64];
    std::memcpy(gap, open, sizeof(gap));
    gap[Sq("d2")] = gap[Sq("e2")] = gap[Sq("f2")] = 0;
    const uint8_t around = CountKingStepsOnMap(b, 4, 0, 4, 2, gap);
    EXPECT_GE(around, 4);
    EXPECT_NE(around, 255);
}

TEST(PendulumLift, OnlyAnOfficerUnderTheSeaSnake) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "4k3/8/8/8/8/8/r7/4K3 w - - 0 1", 9);
    SeaSnakeRecord& r = b.m_pSearchData->m_SeaSnake;
    ClearSeaSnakeRecord(r);
    r.m_chPendulumSquare2 = uint8_t(Sq("a2"));
    r.m_chPendulumSquare1 = uint8_t(Sq("a3"));
    r.m_chPendulumPiece = BR;
    // Without the heuristic nothing is lifted.
    TLiftedPendulum lifted = LiftPendulumPiece(b);
    EXPECT_EQ(lifted.m_chSquare, NO_SQUARE);
    b.m_nHeuristics |= SH_SEASNAKE;
    lifted = LiftPendulumPiece(b);
    EXPECT_EQ(lifted.m_chSquare, Sq("a2"));
    EXPECT_EQ(lifted.m_chCode, BR);
    EXPECT_EQ(b.m_aBoard[Sq("a2")], EMPTY);
    EXPECT_EQ(b.m_aPieceCounts[CNT_BR], 0);
    PutPiece(b, lifted.m_chSquare, lifted.m_chCode);
    EXPECT_EQ(b.m_aPieceCounts[CNT_BR], 1);
    // A pawn as pendulum piece is never lifted.
    r.m_chPendulumPiece = BP;
    EXPECT_EQ(LiftPendulumPiece(b).m_chSquare, NO_SQUARE);
    // Neither pendulum square set.
    r.m_chPendulumPiece = BR;
    r.m_chPendulumSquare2 = r.m_chPendulumSquare1 = NO_SQUARE;
    EXPECT_EQ(LiftPendulumPiece(b).m_chSquare, NO_SQUARE);
}

TEST(NearestCapturablePawn, NoRouteRecordFindsNothing) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "4k3/8/8/8/3p4/8/8/4K3 w - - 0 1", 9);
    const TCapturablePawn found = FindNearestCapturableBlackPawn(b, 4, 0);
    EXPECT_EQ(found.m_chSquare, NO_SQUARE);
    EXPECT_EQ(found.m_nSteps, 127);
}

TEST(NearestCapturablePawn, NearestRingFirstOverAStoredRouteMap) {
    const struct {
        const char* fen;
        const char* square;
        int minSteps, maxSteps;
        const char* barred;
    } cases[] = {
        {"k7/8/8/8/8/8/4p3/4K3 w - - 0 1", "e2", 1, 1, nullptr},     // next to the king, the king below it
        {"k7/8/8/8/3p4/8/8/4K3 w - - 0 1", "d4", 2, 8, nullptr},     // three rings out, walked to
        {"k7/8/8/8/3p4/8/4p3/4K3 w - - 0 1", "e2", 1, 1, nullptr},   // the nearer ring wins
        {"k7/8/8/8/3p4/8/4p3/4K3 w - - 0 1", "d4", 2, 8, "e2"},      // ... unless off the route map
        {"k7/8/8/8/3p4/3N4/8/4K3 w - - 0 1", nullptr, 0, 0, nullptr}, // a white man below it
        {"k7/4p3/8/8/8/8/8/4K3 w - - 0 1", nullptr, 0, 0, nullptr},   // six rings out: never found
    };
    for (const auto& c : cases) {
        TSearchFixture fx;
        TChessboard& root = fx.SetRoot(c.fen, 11);
        ClearSeaSnakeRecord(fx.data->m_SeaSnake);
        int8_t usable[64];
        std::memset(usable, 1, sizeof(usable));
        if (c.barred) usable[Sq(c.barred)] = 0;
        fx.problem.m_PositionCache.Store(&root, usable, NO_SQUARE, NO_SQUARE, NO_SQUARE, KingRouteOutputMap{});
        const TCapturablePawn found = FindNearestCapturableBlackPawn(root, 4, 0);
        if (!c.square) {
            EXPECT_EQ(found.m_chSquare, NO_SQUARE) << c.fen;
            EXPECT_EQ(found.m_nSteps, 127) << c.fen;
            continue;
        }
        EXPECT_EQ(found.m_chSquare, Sq(c.square)) << c.fen;
        EXPECT_GE(found.m_nSteps, c.minSteps) << c.fen;
        EXPECT_LE(found.m_nSteps, c.maxSteps) << c.fen;
    }
}

// The route map after a pawn push: every square usable, or f5 walled in.
void StoreRouteAfterPush(TChessProblem& problem, const char* fen, bool walled) {
    TStandaloneBoard b;
    SetRootFromFEN(b, fen, 19);
    int8_t map[64];
    std::memset(map, 1, sizeof(map));
    if (walled)
        for (int s = 0; s < 64; ++s)
            if (KingDistance(s, Sq("f5")) == 1) map[s] = 0;
    problem.m_PositionCache.Store(&b, map, NO_SQUARE, NO_SQUARE, uint8_t(Sq("f5")), KingRouteOutputMap{});
}

TEST(KingIsland, APawnPushThatCutsTheRouteTraps) {
    const struct {
        bool singleWalled, doubleWalled, expected;
    } cases[] = {
        {false, false, false}, // the king walks from d3 to f5 after either push
        {true, false, true},   // d7-d6 leaves no route
        {false, true, true},   // d7-d5 is tried as well
    };
    for (const auto& c : cases) {
        TSearchFixture fx;
        TChessboard& root = fx.SetRoot("k7/3p4/8/8/8/8/8/4K3 w - - 0 1", 21);
        SeaSnakeRecord& r = fx.data->m_SeaSnake;
        ClearSeaSnakeRecord(r);
        r.m_chApproachSquare = uint8_t(Sq("f5"));
        StoreRouteAfterPush(fx.problem, "k7/8/3p4/8/8/8/8/4K3 w - - 0 1", c.singleWalled);
        StoreRouteAfterPush(fx.problem, "k7/8/8/3p4/8/8/8/4K3 w - - 0 1", c.doubleWalled);
        const TChessboard before = root;
        EXPECT_EQ(CanWhiteKingBeCaughtOnAnIsland(root, 3, 2), c.expected)
            << c.singleWalled << c.doubleWalled;
        EXPECT_EQ(std::memcmp(&before, &root, sizeof(TChessboard)), 0);
    }
}

} // namespace

}  // namespace search_seasnake_king_trap_test
