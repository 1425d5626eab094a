#include <gtest/gtest.h>

#include <cstdint>

#include "chess/predicates/checks/free_diagonals.h"

namespace chess_predicates_checks_free_diagonals_test {

namespace {

TEST(FreeDiagonals, CountsSquaresAfterTheStart) {
    uint8_t board[64] = {};
    // From h1 the first square towards h8's diagonal direction leaves the board.
    EXPECT_FALSE(IsDiagonalPathFree(board, 7, 0, 1));
    EXPECT_TRUE(IsDiagonalPathFree(board, 0, 0, 7));
    EXPECT_FALSE(IsDiagonalPathFree(board, 0, 0, 8));
    EXPECT_FALSE(IsDiagonalPathFree(board, 0, 0, 0));
    board[0] = 0x41; // the start square itself is not looked at
    EXPECT_TRUE(IsDiagonalPathFree(board, 0, 0, 3));
    board[27] = 0x82; // d4 blocks from a1 from the fourth square on
    EXPECT_TRUE(IsDiagonalPathFree(board, 0, 0, 2));
    EXPECT_FALSE(IsDiagonalPathFree(board, 0, 0, 3));
}

TEST(FreeDiagonals, OtherDirections) {
    uint8_t board[64] = {};
    EXPECT_TRUE(IsDiagonalPathFreeDownRight(board, 0, 7, 7)); // a8 to h1
    EXPECT_FALSE(IsDiagonalPathFreeDownRight(board, 0, 7, 8));
    EXPECT_TRUE(IsDiagonalPathFreeUpLeft(board, 7, 0, 7));    // h1 to a8
    EXPECT_TRUE(IsDiagonalPathFreeDownLeft(board, 7, 7, 7));  // h8 to a1
    EXPECT_FALSE(IsDiagonalPathFreeDownLeft(board, 0, 7, 1)); // a8 leaves the board
    board[36] = 0x4C;                                         // e5 on the h8-a1 diagonal
    EXPECT_FALSE(IsDiagonalPathFreeDownLeft(board, 7, 7, 3));
    EXPECT_TRUE(IsDiagonalPathFreeDownLeft(board, 7, 7, 2));
}

} // namespace

}  // namespace chess_predicates_checks_free_diagonals_test
