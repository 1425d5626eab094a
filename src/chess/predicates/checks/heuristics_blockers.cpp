#include "chess/predicates/checks/heuristics_blockers.h"

#include "chess/board/attacks.h"
#include "chess/predicates/checks/blocker_walk.h"

using board_geometry::LineIsClear;
using board_geometry::OnSameDiagonal;
using board_geometry::OnSameRankOrFile;
using namespace blocker_walk;

namespace {

constexpr auto kAll = [](int) { return true; };

} // namespace

// interim: the order among the queen, rooks and bishops (slot order, else ray
// order south, north, west, east and north-east, south-east, north-west,
// south-west) is this code's own choice; no fuller description of these lists exists yet.
uint8_t ListWhiteBlockersOfSquare(const TChessboard& b, int file, int rank, TSquarePair* list) {
    PairWriter<decltype(kAll)> out{reinterpret_cast<uint8_t*>(list), kAll};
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

uint8_t ListBlackBlockersOfSquare(const TChessboard& b, int file, int rank, TSquarePair* list) {
    return WalkBlackBlockers(b, file, rank, reinterpret_cast<uint8_t*>(list), kAll);
}
