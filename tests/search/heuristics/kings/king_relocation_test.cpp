#include "search/heuristics/kings/king_relocation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "chess/board/search_data.h"
#include "problems/problem.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_heuristics_kings_king_relocation_test {

namespace {

bool SameBoard(const TChessboard& a, const TChessboard& b) {
    return std::memcmp(a.m_aBoard, b.m_aBoard, 64) == 0 && a.m_chWhiteKingFile == b.m_chWhiteKingFile &&
           a.m_chWhiteKingRank == b.m_chWhiteKingRank && a.m_chBlackCheck == b.m_chBlackCheck;
}

TEST(MoveWhiteKing, NothingToDoWhenFarEnough) {
    TSearchFixture fixture;
    TChessboard& node = fixture.SetRoot("k7/8/8/8/8/8/8/4K3 w - - 0 1", 9);
    const TChessboard before = node;
    EXPECT_TRUE(MoveWhiteKingOffSquare(node, 0, 7));
    EXPECT_TRUE(MoveWhiteKingAwayFromSquare(node, 4, 2)); // two steps from e3
    // A square off the board asks nothing of the king.
    EXPECT_TRUE(MoveWhiteKingOffSquare(node, 8, 0));
    EXPECT_TRUE(MoveWhiteKingAwayFromSquare(node, 4, 255));
    EXPECT_TRUE(SameBoard(node, before));
}

TEST(MoveWhiteKing, NoNeighbourWillDo) {
    TSearchFixture fixture;
    // a2 and b1 are taken, the rook on b8 covers b2.
    TChessboard& node = fixture.SetRoot("1r5k/8/8/8/8/8/P7/KB6 w - - 0 1", 9);
    const TChessboard before = node;
    EXPECT_FALSE(MoveWhiteKingOffSquare(node, 0, 0));
    EXPECT_FALSE(MoveWhiteKingAwayFromSquare(node, 0, 0));
    EXPECT_TRUE(SameBoard(node, before));
}

TEST(MoveWhiteKing, PrefersANeighbourThatLeavesBlackWithoutAMove) {
    TSearchFixture fixture;
    // b5 and c5 leave Kb8 open; Kc7 stalemates Black.
    TChessboard& node = fixture.SetRoot("k7/p7/P1K5/8/8/8/8/8 w - - 0 1", 9);
    EXPECT_TRUE(MoveWhiteKingOffSquare(node, 2, 5));
    EXPECT_EQ(node.WhiteKingSquare(), Sq("c7"));
    EXPECT_EQ(node.m_aBoard[Sq("c7")], WK);
    EXPECT_EQ(node.m_aBoard[Sq("c6")], EMPTY);
    EXPECT_EQ(CompareWithRecount(node), "");
}

TEST(MoveWhiteKing, FallbackSquareKeepsTheCheckStateTrue) {
    TSearchFixture fixture;
    // The knights cover a3 and a5; every step off the a-file uncovers the
    // rook's check and leaves Black a move, so the first of them, b3, is taken.
    TChessboard& node = fixture.SetRoot("k7/1n6/8/8/K7/8/8/Rn6 w - - 0 1", 9);
    EXPECT_TRUE(MoveWhiteKingOffSquare(node, 0, 3));
    EXPECT_EQ(node.WhiteKingSquare(), Sq("b3"));
    EXPECT_EQ(node.m_chBlackCheck, Sq("a1"));
    EXPECT_EQ(CompareWithRecount(node), "");
}

class WhiteKingRoute : public ::testing::Test {
  protected:
    TSearchFixture fixture;
    int8_t marks[64];
    uint8_t route[64];
    TChessboard* node = nullptr;

    void SetUp(const char* fen) {
        node = &fixture.SetRoot(fen, 21);
        std::memset(marks, 1, sizeof marks);
        std::memset(route, 0xEE, sizeof route);
    }
    void SetUp() override { SetUp("7k/8/8/8/8/8/8/K7 w - - 0 1"); }
    int Route(const char* from, const char* to, const TKingRouteCache* cache = nullptr) {
        const int a = Sq(from), b = Sq(to);
        return FindWhiteKingRouteAvoidingChecks(*node, FileOf(a), RankOf(a), FileOf(b), RankOf(b), marks, route, cache);
    }
    std::vector<int> Squares(int length) const { return std::vector<int>(route, route + length); }
};

TEST_F(WhiteKingRoute, ToItselfAndShortest) {
    EXPECT_EQ(Route("d4", "d4"), 1);
    EXPECT_EQ(route[0], Sq("d4"));
    ASSERT_EQ(Route("a1", "d4"), 4);
    EXPECT_EQ(route[0], Sq("a1"));
    EXPECT_EQ(route[3], Sq("d4"));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(KingDistance(route[i - 1], route[i]), 1);
    // Squares off the board give no route.
    EXPECT_EQ(FindWhiteKingRouteAvoidingChecks(*node, 8, 0, 0, 0, marks, route, nullptr), -1);
    EXPECT_EQ(FindWhiteKingRouteAvoidingChecks(*node, 0, 0, 0, 200, marks, route, nullptr), -1);
}

TEST_F(WhiteKingRoute, FirstStepUnderABlackPawnIsNeverTaken) {
    marks[Sq("a2")] = ROUTE_MARK_CLOSED;
    marks[Sq("b2")] = ROUTE_MARK_CLOSED;
    marks[Sq("b1")] = ROUTE_MARK_UNLESS_PAWN;
    EXPECT_EQ(Route("a1", "c1"), 3);
    EXPECT_EQ(route[1], Sq("b1"));
    SetUp("7k/8/8/8/8/8/2p5/K7 w - - 0 1");
    marks[Sq("a2")] = ROUTE_MARK_CLOSED;
    marks[Sq("b2")] = ROUTE_MARK_CLOSED;
    marks[Sq("b1")] = ROUTE_MARK_UNLESS_PAWN;
    EXPECT_EQ(Route("a1", "c1"), -1);
}

TEST_F(WhiteKingRoute, CacheRestrictsTheFirstSteps) {
    TKingRouteCache cache;
    cache.m_Map[uint8_t(Sq("a1"))].Clear();
    cache.m_Map[uint8_t(Sq("a1"))].Add(uint8_t(Sq("a2")));
    ASSERT_EQ(Route("a1", "c1", &cache), 4);
    EXPECT_EQ(route[1], Sq("a2"));
    EXPECT_EQ(route[3], Sq("c1"));
}

TEST_F(WhiteKingRoute, SecondSquareWithoutABlackCheck) {
    // Of b2 and b1 the search finds b2 first; b1, listed first among the
    // alternatives, takes its place when Black then has no check.
    const TChessboard before = *node;
    ASSERT_EQ(Route("a1", "c1"), 3);
    EXPECT_EQ(Squares(3), (std::vector<int>{Sq("a1"), Sq("b1"), Sq("c1")}));
    EXPECT_TRUE(SameBoard(*node, before));
    // The knight on e4 checks a king on b1 (Nc3, Nd2) but not on b2.
    SetUp("7k/8/8/8/4n3/8/8/K7 w - - 0 1");
    ASSERT_EQ(Route("a1", "c1"), 3);
    EXPECT_EQ(Squares(3), (std::vector<int>{Sq("a1"), Sq("b2"), Sq("c1")}));
    // With b1 closed there is one alternative only, and the route stays.
    SetUp();
    marks[Sq("b1")] = ROUTE_MARK_CLOSED;
    ASSERT_EQ(Route("a1", "c1"), 3);
    EXPECT_EQ(route[1], Sq("b2"));
}

TEST_F(WhiteKingRoute, StopGivesUpAndPauseWaits) {
    fixture.problem.m_shControlThreadNo.store(-1);
    fixture.problem.m_nControl.store(3);
    EXPECT_EQ(Route("a1", "b2"), -1);
    fixture.problem.m_nControl.store(1);
    std::atomic<bool> done{false};
    int result = 0;
    std::thread search([&] {
        result = Route("a1", "b2");
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    EXPECT_FALSE(done.load());
    fixture.problem.m_nControl.store(0);
    search.join();
    EXPECT_EQ(result, 2);
}

TEST(CollectMobileBlackPawns, BlockedByAWhitePawnFreeAboveTheKing) {
    TSearchFixture fixture;
    TChessboard& node = fixture.SetRoot("k7/8/6p1/4p1p1/4P3/2p5/2K5/8 w - - 0 1", 9);
    uint8_t allowed[64];
    std::memset(allowed, 1, sizeof allowed);
    const uint8_t squares[] = {uint8_t(Sq("e5")), uint8_t(Sq("c3")), 200, uint8_t(Sq("g6"))};
    SquareList23 out;
    out.Clear();
    // g6 passes over g5 to the empty g4; g5 is found as g6's neighbour.
    EXPECT_TRUE(CollectMobileBlackPawns(node, 4, squares, allowed, out));
    EXPECT_EQ(std::vector<int>(out.m_aSquares, out.m_aSquares + out.Count()),
              (std::vector<int>{Sq("c3"), Sq("g6"), Sq("g5")}));
    allowed[Sq("g5")] = 0;
    out.Clear();
    EXPECT_TRUE(CollectMobileBlackPawns(node, 4, squares, allowed, out));
    EXPECT_EQ(out.Count(), 2);
    out.Clear();
    EXPECT_FALSE(CollectMobileBlackPawns(node, 1, squares, allowed, out));
}

} // namespace

}  // namespace search_heuristics_kings_king_relocation_test
