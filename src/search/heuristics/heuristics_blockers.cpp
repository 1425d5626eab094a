#include "search/heuristics/heuristics_blockers.h"

#include "chess/board/attacks.h"

using board_geometry::FirstPieceOnRay;
using board_geometry::LineIsClear;
using board_geometry::OnSameDiagonal;
using board_geometry::OnSameRankOrFile;

namespace {

constexpr int kDiagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}; // NE, SE, NW, SW
constexpr int kOrthogonals[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}}; // S, N, W, E

struct PairWriter {
    TSquarePair* list;
    uint8_t count = 0;
    void Add(int square) { list[count++] = TSquarePair{uint8_t(square & 7), uint8_t(square >> 3)}; }
};

// The pawn that can step onto the square: one square behind it, or two behind
// it for a square on the double-step rank with the square between empty.
template <bool White> void AddPawnBlocker(const uint8_t* a, int file, int rank, PairWriter& out) {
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

void AddKnightsFromRow(const uint8_t* a, int square, uint8_t knight, PairWriter& out) {
    const int8_t* jumps = KnightJumps(square);
    const int count = KnightJumpCount(square);
    for (int k = 0; k < count; ++k)
        if (a[square + jumps[k]] == knight) out.Add(square + jumps[k]);
}

// The first piece of each ray of the list, when its code is exactly `code`
// (code 0: any piece carrying `mask`).
void AddRayPieces(const uint8_t* a, int file, int rank, const int (*rays)[2], uint8_t code, uint8_t mask,
                  PairWriter& out) {
    const int square = rank * 8 + file;
    for (int k = 0; k < 4; ++k) {
        int s = FirstPieceOnRay(a, square, rays[k][0], rays[k][1]);
        if (s < 0) continue;
        if (code ? a[s] == code : (a[s] & mask) == mask) out.Add(s);
    }
}

} // namespace

// interim: the order among the queen, rooks and bishops (slot order, else ray
// order south, north, west, east and north-east, south-east, north-west,
// south-west) is this code's own choice; no fuller description of these lists exists yet.
uint8_t ListWhiteBlockersOfSquare(const TChessboard& b, int file, int rank, TSquarePair* list) {
    PairWriter out{list};
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    const int square = rank * 8 + file;
    AddPawnBlocker<true>(a, file, rank, out);
    if (b.m_bSlotsComplete) {
        const uint8_t* slot = b.m_aWhitePieceSquares;
        for (int k = 0; k < n[CNT_WN] && k < 2; ++k) {
            int p = slot[SLOT_N0 + k];
            int df = board_geometry::Abs(FileOf(p) - file), dr = board_geometry::Abs(RankOf(p) - rank);
            if (df * dr == 2) out.Add(p);
        }
        auto lineTo = [&](int p, bool orthogonal, bool diagonal) {
            if (p == square) return false;
            bool onLine =
                (orthogonal && OnSameRankOrFile(p, square)) || (diagonal && OnSameDiagonal(p, square));
            return onLine && LineIsClear(a, p, square);
        };
        if (n[CNT_WQ] && lineTo(slot[SLOT_Q], true, true)) out.Add(slot[SLOT_Q]);
        for (int k = 0; k < n[CNT_WR] && k < 2; ++k)
            if (lineTo(slot[SLOT_R0 + k], true, false)) out.Add(slot[SLOT_R0 + k]);
        for (int k = 0; k < n[CNT_WB] && k < 2; ++k)
            if (lineTo(slot[SLOT_B0 + k], false, true)) out.Add(slot[SLOT_B0 + k]);
        return out.count;
    }
    if (n[CNT_WN]) AddKnightsFromRow(a, square, WN, out);
    if (n[CNT_WQ]) {
        AddRayPieces(a, file, rank, kOrthogonals, WQ, 0, out);
        AddRayPieces(a, file, rank, kDiagonals, WQ, 0, out);
    }
    if (n[CNT_WR]) AddRayPieces(a, file, rank, kOrthogonals, WR, 0, out);
    if (n[CNT_WB]) AddRayPieces(a, file, rank, kDiagonals, WB, 0, out);
    return out.count;
}

// interim: the ray orders (north-east, south-east, north-west, south-west; south,
// north, west, east) are this code's own choice; no fuller description of these lists exists yet.
uint8_t ListBlackBlockersOfSquare(const TChessboard& b, int file, int rank, TSquarePair* list) {
    PairWriter out{list};
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    AddPawnBlocker<false>(a, file, rank, out);
    if (n[CNT_BN]) AddKnightsFromRow(a, rank * 8 + file, BN, out);
    if (n[CNT_BB] + n[CNT_BQ]) AddRayPieces(a, file, rank, kDiagonals, 0, 0x84, out);
    if (n[CNT_BR] + n[CNT_BQ]) AddRayPieces(a, file, rank, kOrthogonals, 0, 0x88, out);
    return out.count;
}
