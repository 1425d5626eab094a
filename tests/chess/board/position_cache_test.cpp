#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "chess/board/position_cache.h"
#include "chess/board/search_data.h"
#include "chess/predicates/kings/sea_snake_guard.h"
#include "support/problem_test_helpers.h"

namespace chess_board_position_cache_test {

namespace {

// Sea-snake description: a black rook guarding between d5 (A) and d6 (B), target h8.
void DescribeRookPendulum(TSearchData& sd) {
    ClearSeaSnakeRecord(sd.m_SeaSnake);
    sd.m_SeaSnake.m_chPendulumSquare2 = 35; // A = d5
    sd.m_SeaSnake.m_chPendulumSquare1 = 43; // B = d6
    sd.m_SeaSnake.m_chApproachSquare = 63;
    sd.m_SeaSnake.m_chPendulumPiece = BR;
}

void FillMap(int8_t* map, int8_t value) {
    std::memset(map, value, 64);
}

TEST(PositionCache, WhiteKingAndGuardSquaresAreLeftOutOfTheKey) {
    TStandaloneBoard one, two;
    DescribeRookPendulum(*one.m_pSearchData);
    DescribeRookPendulum(*two.m_pSearchData);
    SetPieces(one, {{0, WK}, {35, BR}, {60, BK}, {52, BP}});
    SetPieces(two, {{2, WK}, {43, BR}, {60, BK}, {52, BP}});
    TPositionCacheKey k1, k2;
    EXPECT_TRUE(MakePositionCacheKey(k1, 0, 0, &one));
    EXPECT_TRUE(MakePositionCacheKey(k2, 0, 0, &two));
    EXPECT_EQ(k1, k2);
    EXPECT_EQ(k1[60], BK);
    EXPECT_EQ(k1[52], BP);
    // Another black pawn makes another pattern.
    SetPieces(two, {{2, WK}, {43, BR}, {60, BK}, {51, BP}});
    MakePositionCacheKey(k2, 0, 0, &two);
    EXPECT_NE(k1, k2);
}

TEST(PositionCache, WithoutDescriptionThePieceOnAOrBOrItsGuardIsCleared) {
    TStandaloneBoard b;
    TPositionCacheKey key;
    SetPieces(b, {{4, WK}, {60, BK}, {20, BN}});
    EXPECT_TRUE(MakePositionCacheKey(key, 30, 20, &b)); // a pawn-free black piece on b
    EXPECT_EQ(key[20], 0);
    EXPECT_EQ(key[4], 0);
    // A black bishop next to b, diagonally, on the rank of a: the guard.
    SetPieces(b, {{4, WK}, {60, BK}, {29, BB}});
    EXPECT_TRUE(MakePositionCacheKey(key, 37, 20, &b));
    EXPECT_EQ(key[29], 0);
    // A black rook next to b orthogonally, off a's file and rank: the guard.
    SetPieces(b, {{4, WK}, {60, BK}, {19, BR}});
    EXPECT_TRUE(MakePositionCacheKey(key, 37, 20, &b));
    EXPECT_EQ(key[19], 0);
    // Nothing of the kind: only the king goes.
    SetPieces(b, {{4, WK}, {60, BK}, {21, BR}});
    EXPECT_FALSE(MakePositionCacheKey(key, 37, 20, &b));
    EXPECT_EQ(key[21], BR);
}

TEST(PositionCache, GuardInListModeIgnoresThePendulumSquares) {
    TStandaloneBoard b;
    SeaSnakeRecord d;
    ClearSeaSnakeRecord(d);
    d.m_chPendulumSquare2 = 35;
    d.m_chPendulumSquare1 = 43;
    d.m_chPendulumPiece = BR;
    SetPieces(b, {{0, WK}, {60, BK}, {42, BR}, {10, BR}});
    EXPECT_EQ(FindSquareOfGuard(&b, d), 42); // c6: next to d6, orthogonal, off d5's file and rank
    d.m_bPendulumSquareList = 1;
    d.m_aPendulumSquares[0] = 9;
    d.m_aPendulumSquares[1] = 10;
    d.m_nPendulumSquares = 2;
    EXPECT_EQ(FindSquareOfGuard(&b, d), 10);
    d.m_nPendulumSquares = 1;
    EXPECT_EQ(FindSquareOfGuard(&b, d), NO_SQUARE);
}

class PositionCacheStore : public ::testing::Test {
  protected:
    TStandaloneBoard m_Node;
    TPositionCache m_Cache;
    int8_t m_aAllUsable[64];
    int8_t m_aWithHole[64];
    KingRouteOutputMap m_Output;
    void SetUp() override {
        DescribeRookPendulum(*m_Node.m_pSearchData);
        SetPieces(m_Node, {{0, WK}, {35, BR}, {60, BK}});
        FillMap(m_aAllUsable, 1);
        FillMap(m_aWithHole, 1);
        m_aWithHole[50] = 0;
    }
};

TEST_F(PositionCacheStore, ProvisionalEntryIsReplacedByStoreIfAbsent) {
    m_Node.m_nPlies = 8;
    m_Cache.Store(&m_Node, m_aAllUsable, 35, 43, 63, m_Output);
    TPositionCacheEntryPtr first = FindInPositionCache(m_Cache, &m_Node, 35, 43);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_bProvisional, 1);
    EXPECT_GT(first->m_aSquareMap[50], 0);
    m_Node.m_nPlies = 9;
    m_Cache.StoreIfAbsent(&m_Node, m_aWithHole, 35, 43, 63, m_Output);
    TPositionCacheEntryPtr second = FindInPositionCache(m_Cache, &m_Node, 35, 43);
    EXPECT_EQ(second->m_bProvisional, 0);
    EXPECT_EQ(second->m_aSquareMap[50], 0);
    EXPECT_GT(first->m_aSquareMap[50], 0); // a reader's entry never changes under it
    EXPECT_EQ(m_Cache.Size(), 1u);
}

TEST_F(PositionCacheStore, EntryStoredWithNinePliesIsKept) {
    m_Node.m_nPlies = 9;
    m_Cache.Store(&m_Node, m_aAllUsable, 35, 43, 63, m_Output);
    m_Cache.StoreIfAbsent(&m_Node, m_aWithHole, 35, 43, 63, m_Output);
    TPositionCacheEntryPtr entry = FindInPositionCache(m_Cache, &m_Node, 35, 43);
    EXPECT_EQ(entry->m_bProvisional, 0);
    EXPECT_GT(entry->m_aSquareMap[50], 0);
    // A plain Store replaces it all the same.
    m_Cache.Store(&m_Node, m_aWithHole, 35, 43, 63, m_Output);
    EXPECT_EQ(FindInPositionCache(m_Cache, &m_Node, 35, 43)->m_aSquareMap[50], 0);
}

// Two threads missing the same key both build an entry; the one from a node
// with few plies left must not replace the other's when it comes second.
TEST(PositionCacheThreads, ProvisionalStoreNeverReplacesTheOneItRacedWith) {
    TStandaloneBoard shallow, deep;
    for (TStandaloneBoard* n : {&shallow, &deep}) {
        DescribeRookPendulum(*n->m_pSearchData);
        SetPieces(*n, {{0, WK}, {35, BR}, {60, BK}});
    }
    shallow.m_nPlies = 8;
    deep.m_nPlies = 9;
    int8_t map[64];
    FillMap(map, 1);
    TPositionCache cache;
    int replaced = 0;
    for (int round = 0; round < 400; ++round) {
        cache.Clear();
        std::atomic<int> ready{0};
        const auto store = [&](TStandaloneBoard* node) {
            KingRouteOutputMap output;
            ready.fetch_add(1);
            while (ready.load() < 2) {
            }
            cache.StoreIfAbsent(node, map, 35, 43, 63, output);
        };
        std::thread a(store, &shallow), b(store, &deep);
        a.join();
        b.join();
        TPositionCacheEntryPtr entry = FindInPositionCache(cache, &deep, 35, 43);
        ASSERT_NE(entry, nullptr);
        if (entry->m_bProvisional) ++replaced;
    }
    EXPECT_EQ(replaced, 0);
}

TEST_F(PositionCacheStore, LookupFromANewRegionExtendsTheEntry) {
    // File d closed: the king's region is files a-c or e-h.
    int8_t walled[64];
    FillMap(walled, 1);
    for (int rank = 0; rank < 8; ++rank)
        walled[rank * 8 + 3] = 0;
    m_Node.m_nPlies = 11;
    m_Cache.Store(&m_Node, walled, 35, 43, 63, m_Output);
    TPositionCacheEntryPtr west = FindInPositionCache(m_Cache, &m_Node, 35, 43);
    EXPECT_EQ(west->m_nCoveredCount, 24);
    // From a square already covered: the same entry.
    SetPieces(m_Node, {{17, WK}, {35, BR}, {60, BK}});
    EXPECT_EQ(FindInPositionCache(m_Cache, &m_Node, 35, 43), west);
    // From the other side of the wall: the eastern region is added.
    SetPieces(m_Node, {{6, WK}, {43, BR}, {60, BK}});
    TPositionCacheEntryPtr both = FindInPositionCache(m_Cache, &m_Node, 35, 43);
    EXPECT_NE(both, west);
    EXPECT_EQ(both->m_nCoveredCount, 24 + 32);
    EXPECT_EQ(west->m_nCoveredCount, 24);
    // The route towards h8 from the east: h7 is one step away.
    EXPECT_EQ(both->m_aRouteLength[55], 2);
    EXPECT_EQ(both->m_aNextStep[55], 63);
    EXPECT_EQ(both->m_aRouteLength[63], 1);
    // The route search keeps to the node's moves: eleven plies give White six
    // king moves: g2 reaches h8 in six, g1 would need seven.
    EXPECT_EQ(both->m_aRouteLength[14], 7);
    EXPECT_LE(both->m_aRouteLength[6], 0);
}

TEST_F(PositionCacheStore, FindOrInsertWithoutRouteStoresNothing) {
    EXPECT_EQ(m_Cache.FindOrInsert(&m_Node, 35, 43), nullptr);
    EXPECT_EQ(m_Cache.Size(), 0u);
}

TEST_F(PositionCacheStore, PawnAttackedSquaresOpenOnlyThroughThePawn) {
    // An unknown square (-1) is entered only when every black pawn attacking it lies on the walk.
    int8_t map[64];
    FillMap(map, 0);
    map[0] = 1;  // a1, the king
    map[9] = -1; // b2, attacked by the pawn on c3, which the walk never reaches
    SetPieces(m_Node, {{0, WK}, {60, BK}, {18, BP}});
    m_Cache.Store(&m_Node, map, 35, 43, 63, m_Output);
    EXPECT_EQ(FindInPositionCache(m_Cache, &m_Node, 35, 43)->m_nCoveredCount, 1);

    FillMap(map, 0);
    map[0] = 1;  // a1, the king
    map[9] = 1;  // b2, where a black pawn stands: the king takes it on the way
    map[2] = -1; // c1, attacked only by that pawn
    SetPieces(m_Node, {{0, WK}, {60, BK}, {9, BP}});
    m_Cache.Store(&m_Node, map, 35, 43, 63, m_Output);
    EXPECT_EQ(FindInPositionCache(m_Cache, &m_Node, 35, 43)->m_nCoveredCount, 3);
}

TEST(PositionCacheTriangles, ThreeSquaresOfABlockAreMarked) {
    TStandaloneBoard node;
    SetPieces(node, {{0, WK}, {63, BK}});
    TPositionCacheEntry e;
    InitPositionCacheEntry(e);
    FillMap(e.m_aSquareMap, 0);
    e.m_aSquareMap[0] = e.m_aSquareMap[1] = e.m_aSquareMap[8] = 1; // a1, b1, a2
    ExtendPositionCacheEntry(&node, e, 9);                         // target b2 is closed: no routes
    EXPECT_EQ(e.m_nCoveredCount, 3);
    // With equal route lengths all three squares become triangle squares.
    EXPECT_EQ(e.m_aSquareMap[0], 2);
    EXPECT_EQ(e.m_aSquareMap[1], 2);
    EXPECT_EQ(e.m_aSquareMap[8], 2);
}

} // namespace

}  // namespace chess_board_position_cache_test
