#include "chess/predicates/checks/interposer.h"

#include "chess/board/attacks.h"
#include "chess/board/lines.h"

namespace {

using board_geometry::Abs;
using board_geometry::LineIsClear;

struct TInterposerSearch {
    const TChessboard& b;
    int file, rank, square;
    uint8_t* out;

    // The man on `from` may move to the square without exposing the white king.
    bool Take(int from) const {
        if (MoveExposesWhiteKing(b, from & 7, from >> 3, file, rank)) return false;
        out[0] = uint8_t(from & 7);
        out[1] = uint8_t(from >> 3);
        return true;
    }

    bool Pawns() const {
        if (rank < 2) return false;
        const uint8_t* a = b.m_aBoard;
        if (a[square - 8] == WP) return Take(square - 8);
        return rank == 3 && !a[square - 8] && a[square - 16] == WP && Take(square - 16);
    }

    bool Knights() const {
        const uint8_t* a = b.m_aBoard;
        const uint8_t knights = b.m_aPieceCounts[CNT_WN];
        if (!knights) return false;
        if (b.m_bSlotsComplete) {
            for (int i = 0; i < knights && i < 2; ++i) {
                int s = b.m_aWhitePieceSquares[SLOT_N0 + i];
                if (Abs((s & 7) - file) * Abs((s >> 3) - rank) == 2 && Take(s)) return true;
            }
            return false;
        }
        const int8_t* jumps = KnightJumps(square);
        for (int i = 0, n = KnightJumpCount(square); i < n; ++i) {
            int s = square + jumps[i];
            if (a[s] == WN && Take(s)) return true;
        }
        return false;
    }

    // The line piece on `from` reaches the square along a clear line of its kind.
    bool Reaches(int from, bool orthogonal, bool diagonal) const {
        if (from == square) return false;
        bool straight = (from & 7) == file || (from >> 3) == rank;
        bool slanted = Abs((from & 7) - file) == Abs((from >> 3) - rank);
        if (!((orthogonal && straight) || (diagonal && slanted))) return false;
        return LineIsClear(b.m_aBoard, from, square);
    }

    bool LinePiecesFromSlots() const {
        const uint8_t* n = b.m_aPieceCounts;
        const uint8_t* slots = b.m_aWhitePieceSquares;
        if (n[CNT_WQ] && Reaches(slots[SLOT_Q], true, true) && Take(slots[SLOT_Q])) return true;
        for (int i = 0; i < n[CNT_WR] && i < 2; ++i)
            if (Reaches(slots[SLOT_R0 + i], true, false) && Take(slots[SLOT_R0 + i])) return true;
        for (int i = 0; i < n[CNT_WB] && i < 2; ++i)
            if (Reaches(slots[SLOT_B0 + i], false, true) && Take(slots[SLOT_B0 + i])) return true;
        return false;
    }

    bool LinePiecesFromRays() const {
        static constexpr int kDiagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        static constexpr int kStraights[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        const uint8_t* n = b.m_aPieceCounts;
        const uint8_t* a = b.m_aBoard;
        if (n[CNT_WB] || n[CNT_WQ])
            for (const auto& d : kDiagonals) {
                int s = board_geometry::FirstPieceOnRay(a, square, d[0], d[1]);
                if (s >= 0 && IsWhiteBishopOrQueen(a[s]) && Take(s)) return true;
            }
        if (n[CNT_WR] || n[CNT_WQ])
            for (const auto& d : kStraights) {
                int s = board_geometry::FirstPieceOnRay(a, square, d[0], d[1]);
                if (s >= 0 && IsWhiteRookOrQueen(a[s]) && Take(s)) return true;
            }
        return false;
    }
};

} // namespace

uint8_t FindWhiteInterposer(const TChessboard& node, int file, int rank, uint8_t* out) {
    TInterposerSearch search{node, file, rank, rank * 8 + file, out};
    if (search.Pawns() || search.Knights()) return 1;
    if (node.m_bSlotsComplete ? search.LinePiecesFromSlots() : search.LinePiecesFromRays()) return 1;
    return 0;
}
