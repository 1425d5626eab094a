// The longest mates of a type and the cache of their indexes.
#include "globalreg/store/max_mate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "support/board_builder.h"
#include "support/register_store.h"

namespace globalreg_store_max_mate_test {

namespace {

TEST(MaxMate, NextCombination) {
    int c[2] = {2, 3};
    EXPECT_FALSE(NextCombination(4, 2, c));
    int d[2] = {0, 3};
    ASSERT_TRUE(NextCombination(4, 2, d));
    EXPECT_EQ(d[0], 1);
    EXPECT_EQ(d[1], 2);
    int e[3] = {0, 1, 2};
    int count = 1;
    while (NextCombination(5, 3, e))
        ++count;
    EXPECT_EQ(count, 10);
}

class MaxMateOnDisk : public testing::Test {
  protected:
    MaxMateOnDisk() : reg(2) {
        // 3,000 positions hold the longest mate (9); one entry is 255, not generated.
        data = PlainRegisterData(reg.CountPositionsOfType(), REGISTER_FLAG_PAWNS48, 2);
        uint64_t i = PositionIndexFrom(reg, 1);
        data[i] = 255;
        for (int n = 0; n < 3000; ++n) {
            i = PositionIndexFrom(reg, i + 1);
            data[i] = 9;
            longest.insert(i);
        }
        const std::string path = folder.Path("q.precalc");
        WriteBytes(path, data);
        reg.m_pDiskFile = std::fopen(path.c_str(), "rb");
        reg.m_nDiskFileBytes = data.size();
    }
    TRegisterFolder folder;
    TGlobalRegister reg;
    std::vector<uint8_t> data;
    std::set<uint64_t> longest;
};

TEST_F(MaxMateOnDisk, FullScanIsCachedAndReadBack) {
    std::set<uint64_t> indexes;
    EXPECT_EQ(reg.GetMaxMateIndexes(indexes, 2048, true), 9);
    EXPECT_EQ(indexes, longest); // without a cache the limit is lifted
    ASSERT_TRUE(std::filesystem::exists(reg.GetMaxMateIndexesCacheFileName()));
    EXPECT_EQ(std::filesystem::file_size(reg.GetMaxMateIndexesCacheFileName()), 8u * 3001);

    std::fclose(reg.m_pDiskFile); // the second call reads the cache, not the data
    reg.m_pDiskFile = nullptr;
    std::set<uint64_t> again;
    EXPECT_EQ(reg.GetMaxMateIndexes(again, 2048, true), 9);
    EXPECT_EQ(again, longest);
}

TEST_F(MaxMateOnDisk, WithoutTheCacheTheLimitHolds) {
    std::set<uint64_t> indexes;
    EXPECT_EQ(reg.GetMaxMateIndexes(indexes, 100, false), 9);
    EXPECT_EQ(indexes.size(), 100u);
    EXPECT_EQ(*indexes.begin(), *longest.begin());
    EXPECT_FALSE(std::filesystem::exists(reg.GetMaxMateIndexesCacheFileName()));
}

TEST_F(MaxMateOnDisk, CacheOfTheValueAlone) {
    std::filesystem::create_directories(folder.Path("MaxMateIndexesCache"));
    const int64_t word = 12;
    std::FILE* f = std::fopen(reg.GetMaxMateIndexesCacheFileName().c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(&word, 8, 1, f);
    std::fclose(f);
    std::set<uint64_t> indexes;
    EXPECT_EQ(reg.GetMaxMateIndexes(indexes, 2048, true), 12);
    EXPECT_TRUE(indexes.empty());
}

TEST_F(MaxMateOnDisk, BrowsingTheLongestMates) {
    ClearMaxMateBrowsing();
    TChessboard board{};
    InitNewBoardFields(board);
    EXPECT_EQ(NextMaxMatePosition(reg, board, nullptr, nullptr), 9);
    EXPECT_EQ(reg.GetIndexOfPosition(board), *longest.begin());
    EXPECT_EQ(NextMaxMatePosition(reg, board, nullptr, nullptr), 9);
    EXPECT_EQ(reg.GetIndexOfPosition(board), *std::next(longest.begin()));
    EXPECT_EQ(PreviousMaxMatePosition(reg, board, nullptr, nullptr), 9);
    EXPECT_EQ(PreviousMaxMatePosition(reg, board, nullptr, nullptr), 9);
    EXPECT_EQ(PreviousMaxMatePosition(reg, board, nullptr, nullptr), 0xFFFF);
    // No position has a black pawn: a filter on a square passes them all over.
    SquareList23 squares{};
    squares.Add(uint8_t(20));
    uint32_t skipped = 0;
    EXPECT_EQ(NextMaxMatePosition(reg, board, &squares, &skipped), 0);
    EXPECT_EQ(skipped, 3000u);
    ClearMaxMateBrowsing();
}

// The 2-bit states of a generation are browsed as state / 2 + 1; an index of
// the cache file that the states do not reach cannot be read and shows 1,
// never a mate in thousands of moves.
TEST(MaxMate, BrowsingTwoBitStatesFromTheCache) {
    TRegisterFolder folder;
    TGlobalRegister states(2 * 0x2269); // RRqn: six men, 2-bit mode
    ASSERT_EQ(states.m_bBitMode, 1);
    const uint64_t inside = PositionIndexFrom(states, 1);
    const uint64_t bytes = inside / 4 + 1;
    auto data = std::make_unique<uint8_t[]>(bytes);
    data[inside / 4] = uint8_t(2 << (2 * (inside % 4)));
    states.AttachPlainData(std::move(data), bytes);
    const uint64_t outside = PositionIndexFrom(states, 4 * bytes);
    ASSERT_TRUE(states.WriteMaxMateCache(3, {inside, outside}));
    ClearMaxMateBrowsing();
    TChessboard board{};
    InitNewBoardFields(board);
    EXPECT_EQ(NextMaxMatePosition(states, board, nullptr, nullptr), 2);
    EXPECT_EQ(NextMaxMatePosition(states, board, nullptr, nullptr), 1);
    ClearMaxMateBrowsing();
}

// Like men without combination numbering: one position under two indexes
// counts once.
TEST(MaxMate, RepeatedLettersCountEachPositionOnce) {
    TGlobalRegister rr(2 * 0x22);
    ASSERT_TRUE(rr.HasRepeatedLetter());
    const uint64_t n = rr.CountPositionsOfType();
    auto data = std::make_unique<uint8_t[]>(n);
    // Kings a1 (triangle 0) and h8; rooks c3 and f5 in both orders.
    const uint64_t c3 = 18, f5 = 37, h8 = 63;
    const uint64_t first = ((c3 * 64 + f5) * 64 + h8) * 10, second = ((f5 * 64 + c3) * 64 + h8) * 10;
    data[first] = data[second] = 6;
    rr.AttachPlainData(std::move(data), n);
    std::set<uint64_t> indexes;
    EXPECT_EQ(rr.GetMaxMateIndexes(indexes, 10, false), 6);
    EXPECT_EQ(indexes, std::set<uint64_t>{first});
}

TEST(MaxMate, LongestMateOverTheSuccessorTypes) {
    TRegisterFolder folder;
    for (auto [key, longest] : {std::pair<uint64_t, uint8_t>{2, 4}, {4, 6}}) {
        TGlobalRegister reg(key);
        std::vector<uint8_t> data = PlainRegisterData(reg.CountPositionsOfType(), REGISTER_FLAG_PAWNS48, 1);
        data[PositionIndexFrom(reg, 999)] = longest;
        WriteBytes(reg.GetRegisterFileName(0, false, false), data);
    }
    const TChessboard model = BoardWithPieces("Ke1 Pb2 ke8");
    EXPECT_EQ(GetMaxMateOfTypeText("Q", model), 4);
    EXPECT_EQ(FindLoadedGlobalRegister(BoardWithPieces("Ke1 Qd1 ke8")), nullptr); // released again
    TGlobalRegister pawn(2 * 0x5);
    EXPECT_EQ(pawn.GetMaxMateOfSuccessorTypes(model), 6); // a rook promotion
}

} // namespace

}  // namespace globalreg_store_max_mate_test
