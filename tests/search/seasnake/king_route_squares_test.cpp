#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "chess/predicates/kings/king_route.h"
#include "search/heuristics/kings/king_placement.h"
#include "search/seasnake/king_route_squares.h"
#include "problems/problem.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_seasnake_king_route_squares_test {

namespace {

SeaSnakeRecord Route(const char* a, const char* b, const char* target) {
    SeaSnakeRecord route;
    ClearSeaSnakeRecord(route);
    route.m_chPendulumSquare2 = uint8_t(Sq(a));
    route.m_chPendulumSquare1 = uint8_t(Sq(b));
    route.m_chApproachSquare = uint8_t(Sq(target));
    return route;
}

TEST(ExpandKingRouteSquares, SquareHeldOnlyByAFreePawnWaitsForIt) {
    TStandaloneBoard root;
    // e4 is attacked by the pawn on d5 alone, whose own square is usable.
    SetRootFromFEN(root, "7k/8/8/3p4/8/8/8/Q3K3 w - - 0 1", 15);
    // A move of the black king ends the placement test as answered (its square
    // is on the stop list), so only the squares' own tests decide here.
    root.m_pSearchData->m_SeaSnakeSquares4.Add(uint8_t(Sq("h8")));
    const TChessboard before = root;
    const SeaSnakeRecord route = Route("h1", "g1", "a8");
    SquareList23 list;
    list.Clear();
    uint8_t flag = 7;
    EXPECT_EQ(ExpandKingRouteSquares<1>(root, 4, 3, route, &list, &flag), 0);
    EXPECT_EQ(flag, 1);
    // Without an out byte the square is simply refused.
    EXPECT_EQ(ExpandKingRouteSquares<1>(root, 4, 3, route, &list, nullptr), 0);
    // A free square is open at once; the pawn's own square too.
    EXPECT_EQ(ExpandKingRouteSquares<2>(root, 0, 4, route, &list, &flag), 1);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(ExpandKingRouteSquares<3>(root, 3, 4, route, &list, &flag), 1);
    EXPECT_EQ(std::memcmp(&before, &root, sizeof before), 0);
}

TEST(ExpandKingRouteSquares, PinnedPawnLeavesTheSquareClosed) {
    TStandaloneBoard root;
    // The g7 pawn cannot take on h6: the bishop on a1 pins it to its king.
    SetRootFromFEN(root, "7k/6p1/8/8/8/8/8/B3K3 w - - 0 1", 15);
    const SeaSnakeRecord route = Route("c1", "d1", "a8");
    SquareList23 list;
    list.Clear();
    uint8_t flag = 7;
    EXPECT_EQ(ExpandKingRouteSquares<1>(root, 7, 5, route, &list, &flag), 0);
    EXPECT_EQ(flag, 0);
}

TEST(TestWhiteKingPlacement, MateHoldsAndALostWinFails) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 14); // mated: no legal reply
    const SeaSnakeRecord route = Route("c1", "d1", "a8");
    SquareList23 list;
    list.Clear();
    const TChessboard before = root;
    EXPECT_TRUE(TestWhiteKingPlacement<1>(root, 4, 0, route, &list));
    EXPECT_EQ(std::memcmp(&before, &root, sizeof before), 0);
    // Kxd4 leaves White a bare king.
    SetRootFromFEN(root, "8/8/8/4k3/3P4/8/8/K7 b - - 0 1", 14);
    EXPECT_FALSE(TestWhiteKingPlacement<1>(root, 0, 1, route, &list));
}

TEST(BuildKingRouteSquareMap, PawnGuardedSquareIsUndecided) {
    TChessProblem problem;
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/8/3p4/8/8/8/Q3K3 w - - 0 1", 15);
    root.m_pSearchData->m_SeaSnakeSquares4.Add(uint8_t(Sq("h8")));
    root.m_pProblem = &problem;
    SeaSnakeRecord route = Route("h1", "g1", "a8");
    KingRouteOutputMap opened;
    int8_t map[64];
    BuildKingRouteSquareMap<1>(root, route, opened, map);
    EXPECT_EQ(map[Sq("e4")], KING_ROUTE_AFTER_PAWNS);
    EXPECT_EQ(map[Sq("a8")], KING_ROUTE_OPEN);
    EXPECT_EQ(map[Sq("h1")], KING_ROUTE_CLOSED);
    EXPECT_EQ(map[Sq("g1")], KING_ROUTE_CLOSED);
    EXPECT_EQ(map[Sq("a4")], KING_ROUTE_OPEN);
    EXPECT_EQ(map[Sq("a1")], KING_ROUTE_CLOSED); // the white queen's square
    EXPECT_EQ(problem.m_PositionCache.Size(), 1u);
}

// A map built while the thread is told to stop, or to hand its move over,
// may have lost squares to the tests cut short: it is not stored, so later
// look-ups of the position build it again, and no route is read from it.
TEST(BuildKingRouteSquareMap, AMapCutShortIsNotStored) {
    struct Case {
        const char* what;
        uint8_t control;
        int16_t thread;
        int16_t skipBound;
    } cases[] = {
        {"a stop for every thread", 3, -1, 0},
        {"a hand-over of this thread's move below the ply bound", 2, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TChessProblem problem;
        TStandaloneBoard root;
        SetRootFromFEN(root, "7k/8/8/3p4/8/8/8/Q3K3 w - - 0 1", 15);
        root.m_pSearchData->m_SeaSnakeSquares4.Add(uint8_t(Sq("h8")));
        root.m_pSearchData->m_shThreadNo = 0;
        root.m_pProblem = &problem;
        problem.m_nControl = c.control;
        problem.m_shControlThreadNo = c.thread;
        problem.m_shSkipPlyBound = c.skipBound;
        SeaSnakeRecord route = Route("h1", "g1", "a8");
        route.m_chTurnBackSquare = 7;
        KingRouteOutputMap opened;
        int8_t map[64];
        BuildKingRouteSquareMap<1>(root, route, opened, map);
        EXPECT_EQ(problem.m_PositionCache.Size(), 0u);
        EXPECT_EQ(route.m_chTurnBackSquare, NO_SQUARE);
        EXPECT_EQ(map[Sq("a8")], KING_ROUTE_OPEN);
        problem.m_nControl = 0;
    }
}

// Form 0 is the generator's gate before a king capture of the pendulum
// piece: the square tests, then the first placement test.
TEST(KingGateBeforePendulumCapture, RefusesOccupiedAndAttackedSquares) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "7k/8/8/3n4/8/1n6/8/K5R1 w - - 0 1", 11);
    SeaSnakeRecord record;
    ClearSeaSnakeRecord(record);
    record.m_chPendulumPiece = BN;
    record.m_chPendulumSquare1 = uint8_t(Sq("b3"));
    // A black knight that is not the pendulum piece on its first square.
    EXPECT_EQ(ExpandKingRouteSquares<0>(b, FileOf(Sq("d5")), RankOf(Sq("d5")), record, nullptr, nullptr), 0);
    // A square the knight on d5 guards.
    EXPECT_EQ(ExpandKingRouteSquares<0>(b, FileOf(Sq("c3")), RankOf(Sq("c3")), record, nullptr, nullptr), 0);
    // A white piece on the square.
    EXPECT_EQ(ExpandKingRouteSquares<0>(b, FileOf(Sq("g1")), RankOf(Sq("g1")), record, nullptr, nullptr), 0);
    EXPECT_EQ(b.m_nPlies, 11);
    // The pendulum knight on pendulum square 1 passes the gate (d5 is not
    // guarded), and the reply test answers: the first reply it weighs starts
    // on a watched square of the sea-snake free list.
    record.m_chPendulumSquare1 = uint8_t(Sq("d5"));
    b.m_pSearchData->m_SeaSnakeSquares4.Clear();
    b.m_pSearchData->m_SeaSnakeSquares4.Add(uint8_t(Sq("b3")));
    b.m_pSearchData->m_SeaSnakeSquares4.Add(uint8_t(Sq("h8")));
    EXPECT_EQ(ExpandKingRouteSquares<0>(b, FileOf(Sq("d5")), RankOf(Sq("d5")), record, nullptr, nullptr), 1);
    EXPECT_EQ(b.m_aBoard[Sq("d5")], BN);
}

// With the white king on c6 Black's only move Ka7 is met by no mate in two,
// but by a mate in three within the plies left: the placement answers it.
TEST(KingGateBeforePendulumCapture, AMoveMetByAMateInThreeIsAnswered) {
    TSearchFixture f;
    TChessboard& node = f.SetRoot("k7/8/8/8/8/8/8/1R5K b - - 0 1", 6);
    f.data->m_SeaSnakeSquares4.Clear();
    SeaSnakeRecord record;
    ClearSeaSnakeRecord(record);
    const TChessboard before = node;
    EXPECT_EQ(ExpandKingRouteSquares<0>(node, FileOf(Sq("c6")), RankOf(Sq("c6")), record, nullptr, nullptr), 1);
    EXPECT_EQ(std::memcmp(&before, &node, sizeof node), 0);
}

// Every black reply but the guard's must allow a mate in one once the white
// king stands on f7: the knight on c4 is not the guard and Nb6 covers a8, so
// Ra8 no longer mates. Nothing is waived for sharing the guard's kind.
TEST(KingGateBeforePendulumCapture, OnlyTheGuardItselfIsExcused) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/6P1/8/2n1K3/7n/8/R7 w - - 0 1", 11);
    f.data->m_SeaSnakeSquares4.Clear();
    SeaSnakeRecord record;
    ClearSeaSnakeRecord(record);
    record.m_chPendulumPiece = BN;
    record.m_chPendulumSquare2 = uint8_t(Sq("h3"));
    const TChessboard before = root;
    EXPECT_EQ(ExpandKingRouteSquares<0>(root, FileOf(Sq("f7")), RankOf(Sq("f7")), record, nullptr, nullptr), 0);
    EXPECT_EQ(std::memcmp(before.m_aBoard, root.m_aBoard, 64), 0);
    // Without the c4 knight only the guard can move, and it is excused.
    TSearchFixture g;
    TChessboard& lone = g.SetRoot("7k/8/6P1/8/4K3/7n/8/R7 w - - 0 1", 11);
    g.data->m_SeaSnakeSquares4.Clear();
    EXPECT_EQ(ExpandKingRouteSquares<0>(lone, FileOf(Sq("f7")), RankOf(Sq("f7")), record, nullptr, nullptr), 1);
}

} // namespace

}  // namespace search_seasnake_king_route_squares_test
