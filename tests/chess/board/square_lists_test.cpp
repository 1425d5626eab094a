#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "chess/board/square_lists.h"

namespace chess_board_square_lists_test {

namespace {

SquareList23 ListOfFirst(int n) {
    SquareList23 list;
    list.Clear();
    for (int i = 0; i < n; ++i) list.Add(uint8_t(i));
    return list;
}

TEST(SquareLists, AddIsUniqueAndAFullListStaysAsItWas) {
    SquareList23 list = ListOfFirst(22);
    EXPECT_EQ(list.Add(5), 5); // listed already: nothing changes
    EXPECT_EQ(list.Count(), 22);
    EXPECT_EQ(list.Add(40), 22);
    ASSERT_TRUE(list.IsFull());
    const SquareList23 before = list;
    EXPECT_EQ(list.Add(41), -1); // a 24th square
    EXPECT_EQ(std::memcmp(&list, &before, sizeof list), 0);
    EXPECT_EQ(list.Add(40), 22); // a listed square is still found
    EXPECT_FALSE(list.Contains(41));

    SquareList64 big;
    big.Clear();
    for (int i = 0; i < 64; ++i) big.Add(uint8_t(i));
    EXPECT_EQ(big.Add(64), -1);
    EXPECT_EQ(big.Count(), 64);
}

TEST(SquareLists, MergeStopsAtTheCapacity) {
    SquareList23 target = ListOfFirst(20);
    SquareList23 source;
    source.Clear();
    for (int s : {3, 30, 31, 32, 33, 34}) source.Add(uint8_t(s));
    target.Merge(source);
    EXPECT_EQ(target.Count(), 23);
    EXPECT_EQ(target[20], 30);
    EXPECT_EQ(target[22], 32);
    EXPECT_FALSE(target.Contains(33));
}

TEST(SquareLists, MergeIntoAnEmptyListCopiesAndOtherwiseAppendsTheMissing) {
    SquareList23 e4d5, d5, empty;
    e4d5.Clear();
    d5.Clear();
    empty.Clear();
    e4d5.Add(28);
    e4d5.Add(35);
    d5.Add(35);
    d5.Merge(e4d5);
    ASSERT_EQ(d5.Count(), 2);
    EXPECT_EQ(d5[0], 35);
    EXPECT_EQ(d5[1], 28);
    empty.Merge(e4d5);
    ASSERT_EQ(empty.Count(), 2);
    EXPECT_EQ(empty[0], 28);
    EXPECT_EQ(empty[1], 35);
}

// A list of key moves keeps one entry per move: the marks of byte 2 and the
// score of byte 3 do not make e7-e8Q another move.
TEST(MoveLists, UniqueListIgnoresMarksAndScore) {
    const TMove queen = MakeMove4(52, 60, PROMO_QUEEN);
    const TMove marked = MakeMove4(52, 60, PROMO_QUEEN | MOVE_MARK_80, 5);
    const TMove knight = MakeMove4(52, 60, PROMO_KNIGHT);
    TMoveList list;
    AddMoveIfMissing(list, queen);
    AddMoveIfMissing(list, marked);
    EXPECT_EQ(list.size(), 2u); // duplicates allowed while the flag is clear
    list.clear();
    list.m_bUnique = 1;
    for (const TMove& m : {queen, marked, knight, queen})
        AddMoveIfMissing(list, m);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(IsSameMove(list[0], queen));
    EXPECT_TRUE(IsSameMove(list[1], knight));
}

TEST(SquareLists, KingRouteMapListsAtMostEightSquares) {
    KingRouteMap map{};
    SquareList23 list = ListOfFirst(12);
    SetKingRouteListedSquares(map, list);
    EXPECT_EQ(map.m_nListed, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(map.m_aListed[i], i);
    SetKingRouteListedSquares(map, ListOfFirst(3));
    EXPECT_EQ(map.m_nListed, 3);
}

TEST(SquareLists, EmptySeaSnakeRecord) {
    SeaSnakeRecord r;
    std::memset(&r, 0x5A, sizeof r);
    ClearSeaSnakeRecord(r);
    for (uint8_t v : {r.m_chPendulumSquare2, r.m_chPendulumSquare1, r.m_chApproachSquare, r.m_chTurnBackSquare,
                      r.m_chPendulumPiece})
        EXPECT_EQ(v, 255);
    EXPECT_EQ(r.m_bPendulumStopsMate, 0);
    EXPECT_EQ(r.m_bPendulumSquareList, 0);
    EXPECT_EQ(r.m_nPendulumSquares, 0);
    EXPECT_EQ(r.m_chPinnedRookSquare, -1);
    EXPECT_EQ(r.m_chFreePieceSquare, -1);
    EXPECT_EQ(r.m_bPawnPairPattern, 0);
    EXPECT_EQ(r.m_bGuardMove, 0);
    EXPECT_EQ(r.m_chGuardSquare, -1);
    EXPECT_EQ(r.m_chGuardPiece, 0);
}

} // namespace

}  // namespace chess_board_square_lists_test
