// Is a diagonal free? The n squares after a start square in one diagonal
// direction are all on the board and empty (the start itself is not looked
// at; n = 0 gives false). They take the bare 64 squares so that they can run
// on a scratch board.
#pragma once
#include <cstdint>

namespace free_diagonals_detail {

template <int FileStep, int RankStep> bool PathFree(const uint8_t* squares, int file, int rank, int n) {
    if (n <= 0) return false;
    for (int i = 1; i <= n; ++i) {
        const int f = file + i * FileStep, r = rank + i * RankStep;
        if (unsigned(f) > 7 || unsigned(r) > 7 || squares[r * 8 + f]) return false;
    }
    return true;
}

} // namespace free_diagonals_detail

// Towards h8.
inline bool IsDiagonalPathFree(const uint8_t* squares, int file, int rank, int n) {
    return free_diagonals_detail::PathFree<1, 1>(squares, file, rank, n);
}
// Towards h1.
inline bool IsDiagonalPathFreeDownRight(const uint8_t* squares, int file, int rank, int n) {
    return free_diagonals_detail::PathFree<1, -1>(squares, file, rank, n);
}
// Towards a8.
inline bool IsDiagonalPathFreeUpLeft(const uint8_t* squares, int file, int rank, int n) {
    return free_diagonals_detail::PathFree<-1, 1>(squares, file, rank, n);
}
// Towards a1.
inline bool IsDiagonalPathFreeDownLeft(const uint8_t* squares, int file, int rank, int n) {
    return free_diagonals_detail::PathFree<-1, -1>(squares, file, rank, n);
}
