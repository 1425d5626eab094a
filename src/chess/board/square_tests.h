// Small tests of squares and of the black king's place (edges, corners,
// neighbours, knight jumps), shared so that files compiled together never
// define the same small test twice.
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

// Steps from the square to the nearest edge (0 on the edge, 3 in the centre).
inline int SquareEdgeDistance(int square) {
    const int f = g_aEdgeDistance[FileOf(square)], r = g_aEdgeDistance[RankOf(square)];
    return f < r ? f : r;
}
inline bool NextToBlackKing(const TChessboard& node, int square) {
    return KingDistance(square, node.BlackKingSquare()) == 1;
}
inline bool BlackKingInCorner(const TChessboard& node) {
    return IsCornerSquare(node.m_chBlackKingFile, node.m_chBlackKingRank);
}
constexpr bool IsKnightJumpApart(int a, int b) {
    const int df = FileOf(a) - FileOf(b), dr = RankOf(a) - RankOf(b);
    return df * dr == 2 || df * dr == -2;
}
inline bool IsRootNode(const TChessboard& node) { return node.m_nPlies == node.m_nRootPlies; }
