// Edge and corner tests of squares and of the black king, shared so that
// files compiled together never define the same small test twice.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

constexpr bool IsEdgeSquare(int square) {
    return FileOf(square) == 0 || FileOf(square) == 7 || RankOf(square) == 0 || RankOf(square) == 7;
}
constexpr bool IsCornerSquare(int file, int rank) { return (file == 0 || file == 7) && (rank == 0 || rank == 7); }
constexpr bool IsCornerSquare(int square) { return IsCornerSquare(FileOf(square), RankOf(square)); }

// The black king's distance from the edge as the record keeps it in m_nFlags114.
inline int BlackKingEdgeDistance(const TChessboard& node) {
    return (node.m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT;
}
inline bool BlackKingOnEdge(const TChessboard& node) { return (node.m_nFlags114 & F114_EDGE_MASK) == 0; }
