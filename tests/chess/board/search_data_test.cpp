#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "chess/board/search_data.h"

namespace chess_board_search_data_test {

namespace {

TMultithreadingLevel* FakeLevel(uintptr_t n) { return reinterpret_cast<TMultithreadingLevel*>(n * 64); }

TEST(SearchData, ConstructionPresetsAndChildPlacement) {
    TStandaloneBoard b;
    TSearchData& d = *b.m_pSearchData;
    EXPECT_EQ(d.m_aPresetBlock[0], 0xFE);
    EXPECT_EQ(d.m_aPresetBlock[63], 0xFE);
    EXPECT_EQ(d.m_aZugzwangTriangle[3], 0xFF);
    EXPECT_EQ(d.m_nSideBlockSlot, 0xFFFF);
    EXPECT_EQ(d.m_nFFMMode, 2);
    EXPECT_EQ(d.m_nVerifyHeuristics, -1);
    EXPECT_EQ(d.m_aMoveIndex[599], 0xFF);
    EXPECT_EQ(d.m_bSingleQueenPending, 255);
    EXPECT_EQ(d.m_SeaSnake.m_chPendulumSquare2, 255);
    b.m_nPlies = 7;
    EXPECT_EQ(NextStackRecord(b), &d.m_pStack[7]);
    d.m_nSideBlockSlot = 9; // a node not above the slot builds its child in the side block
    EXPECT_EQ(NextStackRecord(b), &d.m_pSideBlock[9]);
    b.m_nPlies = 10;
    EXPECT_EQ(NextStackRecord(b), &d.m_pStack[10]);
}

// The single-queen blockade's two lists: a capture breaks it on a fixed
// square that is not also held, and nowhere else.
TEST(SearchData, CaptureBreaksBlockadeOnAFixedSquareNotHeld) {
    TStandaloneBoard b;
    TSearchData& d = *b.m_pSearchData;
    d.m_aBlockadeSquares.Clear();
    d.m_aBlockadeSquares2.Clear();
    EXPECT_FALSE(CaptureBreaksBlockade(d, 20));
    d.m_aBlockadeSquares.Add(20);
    d.m_aBlockadeSquares.Add(28);
    d.m_aBlockadeSquares2.Add(28);
    d.m_aBlockadeSquares2.Add(36);
    EXPECT_TRUE(CaptureBreaksBlockade(d, 20));
    EXPECT_FALSE(CaptureBreaksBlockade(d, 28)); // held as well
    EXPECT_FALSE(CaptureBreaksBlockade(d, 36)); // held only
    EXPECT_FALSE(CaptureBreaksBlockade(d, 44)); // in neither list
}

TEST(SearchData, CloneOwnsItsStack) {
    TStandaloneBoard b;
    TSearchData& src = *b.m_pSearchData;
    for (int i = 0; i < kStackRecords; ++i) {
        src.m_pStack[i].m_pSearchData = &src;
        src.m_pStack[i].m_nPlies = uint16_t(i);
    }
    src.m_mapLevels[5] = FakeLevel(1);
    src.m_nMarkedSquare = 33;
    TChessboard node = b;
    TSearchData* clone = src.Clone(&node);
    for (int i = 0; i < kStackRecords; ++i) {
        ASSERT_EQ(clone->m_pStack[i].m_pSearchData, clone);
        ASSERT_EQ(clone->m_pStack[i].m_nPlies, i);
        ASSERT_EQ(src.m_pStack[i].m_pSearchData, &src);
    }
    EXPECT_NE(clone->m_pStack, src.m_pStack);
    EXPECT_EQ(clone->m_pOwnerNode, &node);
    EXPECT_EQ(clone->m_pRootBoard, &node);
    EXPECT_EQ(clone->m_mapLevels.at(5), FakeLevel(1));
    EXPECT_EQ(clone->m_nMarkedSquare, 33);
    delete clone;
}

TEST(SearchData, MovesLogStaysWithItsOpener) {
    TStandaloneBoard b;
    TSearchData& src = *b.m_pSearchData;
    FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    src.m_pMovesLog = log;
    src.m_bOwnsMovesLog = true;
    src.m_nMovesLogThreadNo = 3;
    TChessboard node = b;
    delete src.Clone(&node); // the clone received the file but does not close it
    TSearchData* snapshot = CloneSearchDataState(src);
    DestroySearchDataSnapshot(snapshot); // nor does a snapshot
    EXPECT_GE(std::fputs("still open\n", log), 0);
    EXPECT_EQ(std::fflush(log), 0);

    // A state copy into a search data with a file of its own leaves it that file.
    TStandaloneBoard other;
    FILE* own = std::tmpfile();
    other.m_pSearchData->m_pMovesLog = own;
    other.m_pSearchData->m_bOwnsMovesLog = true;
    other.m_pSearchData->m_nMovesLogThreadNo = 8;
    CopySearchDataState(*other.m_pSearchData, src);
    EXPECT_EQ(other.m_pSearchData->m_pMovesLog, own);
    EXPECT_EQ(other.m_pSearchData->m_nMovesLogThreadNo, 8);
    // ... while one without a file receives the source's as an inherited value.
    TStandaloneBoard third;
    CopySearchDataState(*third.m_pSearchData, src);
    EXPECT_EQ(third.m_pSearchData->m_pMovesLog, log);
    EXPECT_FALSE(third.m_pSearchData->m_bOwnsMovesLog);
}

TEST(SearchData, FindMultithreadingLevel) {
    TStandaloneBoard b;
    TSearchData& d = *b.m_pSearchData;
    d.m_mapLevels[3] = FakeLevel(3);
    d.m_mapLevels[7] = FakeLevel(7);
    d.m_mapLevels[12] = FakeLevel(12);
    EXPECT_EQ(FindMultithreadingLevel(d, 7), FakeLevel(12));
    EXPECT_EQ(FindMultithreadingLevel(d, 12), nullptr);
    EXPECT_EQ(FindMultithreadingLevel(d, 0), FakeLevel(3));
    EXPECT_EQ(FindMultithreadingLevel(d, 8), FakeLevel(12));
}

TEST(SearchData, ResetKeepsOrDropsTheRoots) {
    TStandaloneBoard b;
    TSearchData& d = *b.m_pSearchData;
    d.m_nFFMMode = 7;
    d.m_aMoveIndex[10] = 4;
    d.m_bAdditionalMovesUsed = 1;
    ResetSearchData(d, true);
    EXPECT_EQ(d.m_pRootBoard, &b);
    EXPECT_EQ(d.m_pOwnerNode, &b);
    EXPECT_EQ(d.m_nFFMMode, 2);
    EXPECT_EQ(d.m_aMoveIndex[10], 0xFF);
    EXPECT_EQ(d.m_bAdditionalMovesUsed, 1); // not part of the reset
    ResetSearchData(d, false);
    EXPECT_EQ(d.m_pRootBoard, nullptr);
    EXPECT_EQ(d.m_pOwnerNode, nullptr);
}

TEST(SearchData, SnapshotHoldsPrivateRootVectors) {
    std::vector<uint8_t> results{1, 2, 3}, busy{0, 0, 0}, passes{4, 4, 4};
    TStandaloneBoard b;
    TSearchData& live = *b.m_pSearchData;
    live.m_pRootResults = &results;
    live.m_pRootBusy = &busy;
    live.m_pRootPasses = &passes;
    TMove list[2] = {};
    live.m_apMoveList[5] = list;
    live.m_nRelaxationCount = 2;
    TSearchData* snapshot = CloneSearchDataState(live);
    ASSERT_NE(snapshot->m_pRootResults, &results);
    results[0] = 9;
    busy[1] = 1;
    EXPECT_EQ(*snapshot->m_pRootResults, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(*snapshot->m_pRootBusy, (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(snapshot->m_apMoveList[5], nullptr);
    EXPECT_EQ(snapshot->m_nRelaxationCount, 2);

    // Restoring the state keeps the solver's vectors, not the snapshot's copies.
    live.m_nRelaxationCount = 5;
    CopySearchDataState(live, *snapshot);
    EXPECT_EQ(live.m_nRelaxationCount, 2);
    EXPECT_EQ(live.m_pRootResults, &results);
    EXPECT_EQ(live.m_pRootPasses, &passes);
    // A snapshot refreshed from the live data copies the vectors again.
    CopySearchDataState(*snapshot, live);
    EXPECT_NE(snapshot->m_pRootResults, &results);
    EXPECT_EQ(*snapshot->m_pRootResults, (std::vector<uint8_t>{9, 2, 3}));
    DestroySearchDataSnapshot(snapshot);
    EXPECT_EQ(live.m_pRootResults->size(), 3u);
}

} // namespace

}  // namespace chess_board_search_data_test
