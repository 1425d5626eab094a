#include <gtest/gtest.h>

#include <vector>

#include "chess/queries/queen_lines.h"

namespace chess_queries_queen_lines_test {

namespace {

constexpr int kA1 = 0, kG1 = 6, kH1 = 7, kA2 = 8, kD4 = 27, kE5 = 36, kG7 = 54, kA8 = 56, kG8 = 62, kH8 = 63;

std::vector<int> ListOf(int queen, int king) {
    int16_t entry = g_aQueenLineIndex[king * 64 + queen];
    const uint8_t* p = g_pQueenLineSquares + (entry & 0x7FFF);
    return std::vector<int>(p + 1, p + 1 + p[0]);
}

TEST(QueenLineTable, ListsOfKnownPairs) {
    BuildQueenLineTable();
    // a1/h8 share the long diagonal: only the a-file and the first rank remain.
    EXPECT_TRUE(g_aQueenLineIndex[kH8 * 64 + kA1] & QUEEN_LINE_ALIGNED);
    EXPECT_EQ(ListOf(kA1, kH8), (std::vector<int>{kA8 + 64, kH1 + 64}));
    // a1/g8: a2 (first on the north ray), a8, g1 (first east), g7 (first north-east), h8.
    EXPECT_FALSE(g_aQueenLineIndex[kG8 * 64 + kA1] & QUEEN_LINE_ALIGNED);
    EXPECT_EQ(ListOf(kA1, kG8), (std::vector<int>{kA2 + 64, kA8, kG1 + 64, kG7 + 64, kH8}));
    EXPECT_EQ(g_aQueenLineIndex[kE5 * 64 + kD4], -1);
    EXPECT_EQ(g_aQueenLineIndex[kD4 * 64 + kD4], -1);
}

TEST(QueenLineTable, SizeAndLongestList) {
    BuildQueenLineTable();
    EXPECT_EQ(g_nQueenLineSquaresSize, 25924u);
    int longest = 0;
    for (int16_t entry : g_aQueenLineIndex) {
        if (entry == -1) continue;
        int offset = entry & 0x7FFF;
        ASSERT_LT(offset, 25924);
        longest = std::max<int>(longest, g_pQueenLineSquares[offset]);
    }
    EXPECT_EQ(longest, 12);
}

} // namespace

}  // namespace chess_queries_queen_lines_test
