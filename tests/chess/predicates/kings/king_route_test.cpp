#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "chess/board/search_data.h"
#include "chess/predicates/kings/king_route.h"
#include "problems/problem.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace chess_predicates_kings_king_route_test {

namespace {

class KingRoute : public ::testing::Test {
  protected:
    TSearchFixture fixture;
    int8_t table[64];
    uint8_t path[64];
    TChessboard* node = nullptr;

    // The position (for its black pawns) with `plies` left; every square open.
    void SetUp(const char* fen, uint16_t plies) {
        node = &fixture.SetRoot(fen, plies);
        std::memset(table, KING_ROUTE_OPEN, sizeof table);
        std::memset(path, 0xEE, sizeof path);
    }
    void SetUp() override { SetUp("k7/8/8/8/8/8/8/7K w - - 0 1", 21); }
    int Route(const char* from, const char* to, const KingRouteOutputMap* successors = nullptr) {
        const int a = Sq(from), b = Sq(to);
        return FindKingRoute(*node, FileOf(a), RankOf(a), FileOf(b), RankOf(b), table, path, 0, successors,
                             0xFF);
    }
    void Close(std::initializer_list<const char*> squares) {
        for (const char* s : squares)
            table[Sq(s)] = KING_ROUTE_CLOSED;
    }
};

TEST_F(KingRoute, FromTheTargetItselfIsOneSquare) {
    EXPECT_EQ(Route("d4", "d4"), 1);
    EXPECT_EQ(path[0], Sq("d4"));
}

TEST_F(KingRoute, BudgetIsTheMovesLeft) {
    // Five plies: White moves three times, so the walk has at most four squares.
    SetUp("k7/8/8/8/8/8/8/7K w - - 0 1", 5);
    EXPECT_EQ(Route("a1", "a4"), 4);
    EXPECT_EQ(Route("a1", "a5"), -1);
    // A quicker-mate look-up adds the moves it saved.
    fixture.data->m_nQuickerMateNesting = 1;
    fixture.data->m_shQuickerMateSavedMoves = 1;
    EXPECT_EQ(Route("a1", "a5"), 5);
    fixture.data->m_nQuickerMateNesting = 0;
}

TEST_F(KingRoute, ClosedSquaresAndNoWayThrough) {
    Close({"a2", "b2", "b1"});
    EXPECT_EQ(Route("a1", "h8"), -1);
    table[Sq("b2")] = KING_ROUTE_OPEN;
    EXPECT_EQ(Route("a1", "h8"), 8);
    EXPECT_EQ(path[7], Sq("h8"));
}

TEST_F(KingRoute, PawnGuardedSquareOpensOnlyAfterThePawn) {
    // The black pawn on c3 guards b2; the king must pass c3 before b2.
    SetUp("k7/8/8/8/8/2p5/8/7K w - - 0 1", 21);
    std::memset(table, KING_ROUTE_CLOSED, sizeof table);
    for (const char* s : {"b3", "c3", "a1"})
        table[Sq(s)] = KING_ROUTE_OPEN;
    table[Sq("b2")] = KING_ROUTE_AFTER_PAWNS;
    ASSERT_EQ(Route("b3", "a1"), 4); // not b3-b2-a1
    EXPECT_EQ(path[1], Sq("c3"));
    EXPECT_EQ(path[2], Sq("b2"));
    table[Sq("c3")] = KING_ROUTE_CLOSED;
    EXPECT_EQ(Route("b3", "a1"), -1);
}

TEST_F(KingRoute, OfTwoEqualRoutesTheFirstInNeighbourOrderWins) {
    // Without b2 both a1-b1-c2-c3 and a1-a2-b3-c3 take four squares; the
    // file step towards the target comes first.
    Close({"b2"});
    ASSERT_EQ(Route("a1", "c3"), 4);
    EXPECT_EQ(path[1], Sq("b1"));
    EXPECT_EQ(path[2], Sq("c2"));
    // On one file the rank step comes first, then the files from +1 down.
    std::memset(table, KING_ROUTE_OPEN, sizeof table);
    Close({"d4"});
    ASSERT_EQ(Route("d3", "d5"), 3);
    EXPECT_EQ(path[1], Sq("e4"));
}

TEST_F(KingRoute, SuccessorMapRestrictsTheSteps) {
    KingRouteOutputMap successors;
    successors[uint8_t(Sq("a1"))].Clear();
    successors[uint8_t(Sq("a1"))].Add(uint8_t(Sq("a2")));
    ASSERT_EQ(Route("a1", "c3", &successors), 4); // a1-a2 forced, then b3 or b2-c3
    EXPECT_EQ(path[1], Sq("a2"));
    successors[uint8_t(Sq("a1"))].Clear();
    successors[uint8_t(Sq("a1"))].Add(uint8_t(Sq("h8"))); // no neighbour listed
    EXPECT_EQ(Route("a1", "c3", &successors), -1);
}

TEST_F(KingRoute, LongWalks) {
    SetUp("k7/8/8/8/8/8/8/7K w - - 0 1", 41);
    std::memset(table, KING_ROUTE_CLOSED, sizeof table);
    // A one-square-wide snake along the first and third ranks, joined at h2:
    // the walk a1..g1, h2, g3..b3, a4 never passes next to its own squares.
    for (int f = 0; f < 8; ++f)
        table[SquareOf(f, 0)] = table[SquareOf(f, 2)] = KING_ROUTE_OPEN;
    table[Sq("h2")] = KING_ROUTE_OPEN;
    table[Sq("a4")] = KING_ROUTE_OPEN;
    ASSERT_EQ(Route("a1", "a4"), 15);
    EXPECT_EQ(path[7], Sq("h2"));

    // A walk that comes back along its own way (up the a-file, down the
    // b-file) is kept only because every square of it has a successor entry.
    std::memset(table, KING_ROUTE_CLOSED, sizeof table);
    KingRouteOutputMap successors;
    const char* walk[] = {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "b8",
                          "b7", "b6", "b5", "b4", "b3", "b2", "b1"};
    for (int i = 0; i < 15; ++i) {
        table[Sq(walk[i])] = KING_ROUTE_OPEN;
        if (i < 14) {
            SquareList23& next = successors[uint8_t(Sq(walk[i]))];
            next.Clear();
            next.Add(uint8_t(Sq(walk[i + 1])));
        }
    }
    EXPECT_EQ(Route("a1", "b1", &successors), 15);
}

TEST_F(KingRoute, StopForAllThreadsFails) {
    fixture.problem.m_shControlThreadNo.store(-1);
    fixture.problem.m_nControl.store(3);
    EXPECT_EQ(Route("a1", "c3"), -1);
    // Aimed at another thread it is ignored.
    fixture.data->m_shThreadNo = 2;
    fixture.problem.m_shControlThreadNo.store(5);
    EXPECT_EQ(Route("a1", "c3"), 3);
    fixture.problem.m_nControl.store(0);
}

TEST_F(KingRoute, HandOverFailsOnlyBelowTheBound) {
    fixture.problem.m_shControlThreadNo.store(-1);
    fixture.problem.m_nControl.store(2);
    fixture.problem.m_shSkipPlyBound.store(int16_t(node->m_nPlies + 1));
    EXPECT_EQ(Route("a1", "c3"), -1);
    fixture.problem.m_shSkipPlyBound.store(int16_t(node->m_nPlies));
    EXPECT_EQ(Route("a1", "c3"), 3);
    fixture.problem.m_nControl.store(0);
}

TEST_F(KingRoute, PauseWaitsUntilResumed) {
    fixture.problem.m_shControlThreadNo.store(-1);
    fixture.problem.m_nControl.store(1);
    std::atomic<bool> done{false};
    int result = 0;
    std::thread search([&] {
        result = Route("a1", "c3");
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    EXPECT_FALSE(done.load());
    fixture.problem.m_nControl.store(0);
    search.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(result, 3);
}

// The walk search as plainly as it can be written: the king distance as the
// only bound, every walk tried. The search under test must agree with it.
int8_t PlainRoute(const TChessboard& node, int from, int to, const int8_t* table, uint8_t* path, int depth,
                  const KingRouteOutputMap* successors, uint8_t best) {
    path[depth] = uint8_t(from);
    const int n = depth + 1;
    if (from == to) return int8_t(n);
    if (n > node.m_nPlies / 2 + 1) return -1;
    if (n >= 12)
        for (int i = 0; i <= n - 3; ++i)
            for (int j = i + 2; j < n; ++j)
                if (KingDistance(path[i], path[j]) == 1 && (!successors || !successors->count(path[i])))
                    return -1;
    const SquareList23* allowed = nullptr;
    if (successors && successors->count(uint8_t(from))) allowed = &successors->at(uint8_t(from));
    const int ff = FileOf(from), fr = RankOf(from), tf = FileOf(to), tr = RankOf(to);
    const int o = tf < ff ? -1 : 1, v = tr < fr ? -1 : 1;
    const bool filesDiffer = ff != tf;
    uint8_t found[64];
    bool improved = false;
    for (int a : {filesDiffer ? o : v, 0, filesDiffer ? -o : -v})
        for (int b : {filesDiffer ? v : 1, 0, filesDiffer ? -v : -1}) {
            if (a == 0 && b == 0) continue;
            const int f = ff + (filesDiffer ? a : b), r = fr + (filesDiffer ? b : a);
            if (!OnBoard(f, r)) continue;
            const int next = SquareOf(f, r);
            if (best != 0xFF && KingDistance(next, to) + n > best) continue;
            if (allowed && !allowed->Contains(uint8_t(next))) continue;
            if (table[next] == 0) continue;
            bool open = true;
            if (table[next] == -1 && r < 7)
                for (int df : {-1, 1}) {
                    if (!OnBoard(f + df, r + 1) || node.At(f + df, r + 1) != BP) continue;
                    bool visited = false;
                    for (int i = 0; i < n; ++i)
                        visited |= path[i] == SquareOf(f + df, r + 1);
                    open &= visited;
                }
            bool onPath = false;
            for (int i = 0; i < n; ++i)
                onPath |= path[i] == next;
            if (!open || onPath) continue;
            const int8_t length = PlainRoute(node, next, to, table, path, n, successors, best);
            if (length >= 0 && (best == 0xFF || length < best)) {
                best = uint8_t(length);
                std::memcpy(found, path, size_t(length));
                improved = true;
            }
        }
    if (improved) std::memcpy(path, found, best);
    return int8_t(best);
}

TEST_F(KingRoute, AgreesWithThePlainSearchOnRandomTables) {
    std::mt19937 random(1717);
    int found = 0;
    for (int round = 0; round < 300; ++round) {
        node->m_nPlies = uint16_t(1 + 2 * (random() % 8));
        std::memset(node->m_aBoard, 0, 64);
        for (int s = 8; s < 56; ++s)
            if (random() % 10 == 0) node->m_aBoard[s] = BP;
        for (int s = 0; s < 64; ++s) {
            const int roll = int(random() % 10);
            table[s] = roll < 3 ? KING_ROUTE_CLOSED : roll < 5 ? KING_ROUTE_AFTER_PAWNS : KING_ROUTE_OPEN;
        }
        KingRouteOutputMap successors;
        for (int k = 0; k < 6; ++k) {
            SquareList23& list = successors[uint8_t(random() % 64)];
            list.Clear();
            for (int m = 0; m < 3; ++m)
                list.Add(uint8_t(random() % 64));
        }
        const KingRouteOutputMap* map = round % 3 == 0 ? &successors : nullptr;
        const int from = int(random() % 64), to = int(random() % 64);
        uint8_t expected[64];
        const int8_t want = PlainRoute(*node, from, to, table, expected, 0, map, 0xFF);
        const int8_t got = FindKingRoute(*node, FileOf(from), RankOf(from), FileOf(to), RankOf(to), table,
                                         path, 0, map, 0xFF);
        ASSERT_EQ(got, want) << "round " << round;
        if (want > 0) {
            ++found;
            for (int i = 0; i < want; ++i)
                ASSERT_EQ(path[i], expected[i]) << "round " << round << " square " << i;
        }
    }
    EXPECT_GT(found, 50);
}

TEST(KingRouteTimed, TableOfTheDescriptionWithoutRouteStep) {
    TSearchFixture fixture;
    TChessboard& root = fixture.SetRoot("7k/8/8/3r4/8/8/8/K7 w - - 0 1", 21);
    SeaSnakeRecord& d = fixture.data->m_SeaSnake;
    ClearSeaSnakeRecord(d);
    d.m_chPendulumSquare2 = uint8_t(Sq("d5"));
    d.m_chPendulumSquare1 = uint8_t(Sq("d6"));
    d.m_chApproachSquare = uint8_t(Sq("g7"));
    d.m_chPendulumPiece = BR;
    // A move of the black king ends each placement test as answered.
    fixture.data->m_SeaSnakeSquares4.Add(uint8_t(Sq("h8")));
    TKingRouteRecord record;
    KingRouteOutputMap opened;
    uint8_t flag = 0;
    ASSERT_EQ(FindKingRouteTimed(1, root, &record, &d, &flag, &opened), &record);
    EXPECT_EQ(record.m_aSquareMap[Sq("d5")], KING_ROUTE_CLOSED); // both pendulum squares
    EXPECT_EQ(record.m_aSquareMap[Sq("d6")], KING_ROUTE_CLOSED);
    EXPECT_EQ(record.m_aSquareMap[Sq("g7")], KING_ROUTE_OPEN); // the approach square
    EXPECT_EQ(record.m_aSquareMap[Sq("h1")], KING_ROUTE_OPEN);
    EXPECT_EQ(record.m_aSquareMap[Sq("d1")], KING_ROUTE_CLOSED); // the rook's file
    // The analysis is stored; no route step is found yet, so no route.
    EXPECT_EQ(fixture.problem.m_PositionCache.Size(), 1u);
    EXPECT_EQ(d.m_chTurnBackSquare, NO_SQUARE);
}

} // namespace

}  // namespace chess_predicates_kings_king_route_test
