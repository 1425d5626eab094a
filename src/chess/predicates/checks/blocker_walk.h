// The walk of the interposers: the pieces of one side, the king excepted,
// that can step onto an empty square without capturing. The black movers'
// finder and the finder of Black's unpinned blockers share it.
#pragma once
#include <cstdint>

#include "chess/board/attacks.h"
#include "chess/board/board.h"
#include "chess/board/finders.h"

namespace blocker_walk {

// Ray orders as line-table directions.
constexpr int kDiagonals[4] = {7, 6, 5, 4};   // NE, SE, NW, SW
constexpr int kOrthogonals[4] = {2, 3, 0, 1}; // S, N, W, E

// Writes (file, rank) byte pairs of the candidates that `accept` (square) lets through.
template <class Accept> struct PairWriter {
    uint8_t* list;
    Accept accept;
    uint8_t count = 0;
    void Add(int square) {
        if (!accept(square)) return;
        list[2 * count] = uint8_t(square & 7);
        list[2 * count + 1] = uint8_t(square >> 3);
        ++count;
    }
};

// The pawn that can step onto the square: one square behind it, or two behind
// it for a square on the double-step rank with the square between empty.
template <bool White, class Writer> void AddPawnBlocker(const uint8_t* a, int file, int rank, Writer& out) {
    constexpr int kBack = White ? -1 : 1;
    constexpr uint8_t kPawn = White ? WP : BP;
    constexpr int kDoubleStepTarget = White ? 3 : 4;
    const int behind = rank + kBack;
    if (unsigned(behind) > 7) return;
    if (a[behind * 8 + file] == kPawn) {
        out.Add(behind * 8 + file);
    } else if (rank == kDoubleStepTarget && a[behind * 8 + file] == 0 &&
               a[(behind + kBack) * 8 + file] == kPawn) {
        out.Add((behind + kBack) * 8 + file);
    }
}

template <class Writer> void AddKnightsFromRow(const uint8_t* a, int square, uint8_t knight, Writer& out) {
    const int8_t* jumps = KnightJumps(square);
    const int count = KnightJumpCount(square);
    for (int k = 0; k < count; ++k)
        if (a[square + jumps[k]] == knight) out.Add(square + jumps[k]);
}

// The first piece of each ray of the list (line-table directions), read from
// the occupied squares, when its code carries every bit of `mask`.
template <class Writer>
void AddRayPieces(const uint8_t* a, uint64_t occupied, int square, const int* rays, uint8_t mask, Writer& out) {
    for (int k = 0; k < 4; ++k) {
        const int s = board_geometry::FirstOccupiedOnRay(occupied, square, rays[k]);
        if (s >= 0 && (a[s] & mask) == mask) out.Add(s);
    }
}

// Black: the pawn above (or its double step onto rank 4), the knights in the
// order of the knight row, the first bishop or queen on each diagonal, the
// first rook or queen below, above, to the left and to the right.
template <class Accept>
uint8_t WalkBlackBlockers(const TChessboard& b, int file, int rank, uint8_t* list, Accept accept) {
    PairWriter<Accept> out{list, accept};
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    AddPawnBlocker<false>(a, file, rank, out);
    if (n[CNT_BN]) AddKnightsFromRow(a, rank * 8 + file, BN, out);
    const bool diagonal = n[CNT_BB] + n[CNT_BQ] != 0, orthogonal = n[CNT_BR] + n[CNT_BQ] != 0;
    if (!diagonal && !orthogonal) return out.count;
    const uint64_t occupied = board_geometry::OccupiedSquares(a);
    if (diagonal) AddRayPieces(a, occupied, rank * 8 + file, kDiagonals, 0x84, out);
    if (orthogonal) AddRayPieces(a, occupied, rank * 8 + file, kOrthogonals, 0x88, out);
    return out.count;
}

} // namespace blocker_walk
