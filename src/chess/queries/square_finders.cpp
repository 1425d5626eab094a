#include "chess/queries/square_finders.h"

#include "chess/board/attacks.h"
#include "chess/board/lines.h"

namespace {

struct TStep {
    int df, dr;
};
constexpr TStep kDiagonals[4] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr TStep kOrthogonals[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

} // namespace

template <bool MarkPinned>
uint8_t ListWhitePiecesOntoSquare(const TChessboard& b, int file, int rank, uint8_t* out) {
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    const int target = rank * 8 + file;
    uint8_t count = 0;
    auto take = [&](int square) {
        bool pinned = MoveExposesWhiteKing(b, square & 7, square >> 3, file, rank);
        if (MarkPinned || !pinned) out[count++] = uint8_t(square + (pinned ? 64 : 0));
    };
    if (n[CNT_WP] && rank > 1) {
        if (file > 0 && a[target - 9] == WP) take(target - 9);
        if (file < 7 && a[target - 7] == WP) take(target - 7);
    }
    if (n[CNT_WN]) {
        if (b.m_bSlotsComplete) {
            for (int i = 0; i < n[CNT_WN] && i < 2; ++i) {
                int s = b.m_aWhitePieceSquares[SLOT_N0 + i];
                int df = board_geometry::Abs((s & 7) - file), dr = board_geometry::Abs((s >> 3) - rank);
                if (df * dr == 2) take(s);
            }
        } else {
            const int8_t* jumps = KnightJumps(target);
            for (int i = 0, m = KnightJumpCount(target); i < m; ++i)
                if (a[target + jumps[i]] == WN) take(target + jumps[i]);
        }
    }
    if (n[CNT_WB] + n[CNT_WQ])
        for (auto [df, dr] : kDiagonals) {
            int s = board_geometry::FirstPieceOnRay(a, target, df, dr);
            if (s >= 0 && IsWhiteBishopOrQueen(a[s])) take(s);
        }
    if (n[CNT_WR] + n[CNT_WQ])
        for (auto [df, dr] : kOrthogonals) {
            int s = board_geometry::FirstPieceOnRay(a, target, df, dr);
            if (s >= 0 && IsWhiteRookOrQueen(a[s])) take(s);
        }
    return count;
}

template uint8_t ListWhitePiecesOntoSquare<false>(const TChessboard&, int, int, uint8_t*);
template uint8_t ListWhitePiecesOntoSquare<true>(const TChessboard&, int, int, uint8_t*);

uint8_t FindWhiteCapturersOfSquare(const TChessboard& b, int file, int rank, uint8_t* out) {
    if (board_geometry::KingNear(b.m_chWhiteKingFile, b.m_chWhiteKingRank, file, rank)) {
        out[0] = uint8_t(b.WhiteKingSquare());
        return 1;
    }
    return FindPiecesReachingSquare(b, file, rank, out);
}

uint8_t FindPinnedBlackPiece(const TChessboard& b, int square) {
    using board_geometry::Abs;
    using board_geometry::Sign;
    const uint8_t* a = b.m_aBoard;
    uint8_t code = a[square];
    int f = square & 7, r = square >> 3;
    int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    int df = kf - f, dr = kr - r;
    if (df == 0 && dr == 0) return 0;
    bool orthogonal = df == 0 || dr == 0;
    if (orthogonal ? !IsWhiteRookOrQueen(code) : (Abs(df) != Abs(dr) || !IsWhiteBishopOrQueen(code)))
        return 0;
    // The black line piece that moves along this kind of line stays free on it.
    uint8_t sameKind = orthogonal ? 0x88 : 0x84;
    int step = Sign(dr) * 8 + Sign(df), king = b.BlackKingSquare();
    int pinned = -1;
    for (int s = square + step; s != king; s += step) {
        if (!a[s]) continue;
        if (pinned >= 0 || !IsBlackPiece(a[s]) || (a[s] & sameKind) == sameKind) return 0;
        pinned = s;
    }
    return pinned < 0 ? 0 : uint8_t(pinned);
}
