#include "chess/boardtests_interim.h"

#include "chess/attacks.h"
#include "chess/lines.h"

namespace {

// The en-passant line half: taking the enemy pawn off its square opens a
// diagonal through it, or taking both pawns off their rank opens the rank.
template <bool White> uint8_t EnPassantLines(const TChessboard& b, const TMove& move) {
    using board_geometry::Abs;
    using board_geometry::Sign;
    constexpr uint8_t kOrthogonal = White ? 0x88 : 0x48;
    constexpr uint8_t kDiagonal = White ? 0x84 : 0x44;
    const uint8_t* a = b.m_aBoard;
    if ((move.from & 7) == (move.to & 7) || a[move.to]) return 0; // not an en-passant capture
    int kf = White ? b.m_chWhiteKingFile : b.m_chBlackKingFile;
    int kr = White ? b.m_chWhiteKingRank : b.m_chBlackKingRank;
    int cf = move.to & 7, cr = move.from >> 3;
    auto enemyBeyond = [&](int f, int r, int df, int dr, uint8_t mask) -> uint8_t {
        for (f += df, r += dr; OnBoard(f, r); f += df, r += dr)
            if (uint8_t c = a[r * 8 + f]) return (c & mask) == mask ? 1 : 0;
        return 0;
    };
    if (cf != kf && Abs(cf - kf) == Abs(cr - kr)) {
        int df = Sign(kf - cf), dr = Sign(kr - cr);
        for (int f = cf + df, r = cr + dr; f != kf; f += df, r += dr)
            if (a[r * 8 + f]) return 0;
        return enemyBeyond(cf, cr, -df, -dr, kDiagonal);
    }
    if (kr != cr) return 0;
    // Both pawns leave the rank: the capturing pawn's square counts as empty.
    int df = Sign(kf - cf);
    for (int f = cf + df; f != kf; f += df)
        if (a[cr * 8 + f] && cr * 8 + f != move.from) return 0;
    for (int f = cf - df; unsigned(f) < 8; f -= df) {
        uint8_t c = a[cr * 8 + f];
        if (c && cr * 8 + f != move.from) return (c & kOrthogonal) == kOrthogonal ? 1 : 0;
    }
    return 0;
}

} // namespace

uint8_t TestBlackMovePin(const TChessboard& b, const TMove& move) {
    if (MoveExposesBlackKing(b, move.from & 7, move.from >> 3, move.to & 7, move.to >> 3)) return 1;
    return EnPassantLines<false>(b, move);
}

uint8_t TestWhiteMovePin(const TChessboard& b, const TMove& move) {
    if (MoveExposesWhiteKing(b, move.from & 7, move.from >> 3, move.to & 7, move.to >> 3)) return 1;
    return EnPassantLines<true>(b, move);
}

uint8_t FindBlackInterposer(const TChessboard& b, int file, int rank, uint8_t* out) {
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    const int target = rank * 8 + file;
    auto free = [&](int s) {
        if (MoveExposesBlackKing(b, s & 7, s >> 3, file, rank)) return false;
        out[0] = uint8_t(s & 7);
        out[1] = uint8_t(s >> 3);
        return true;
    };
    if (rank <= 5) {
        if (a[target + 8] == BP) {
            if (free(target + 8)) return 1;
        } else if (rank == 4 && !a[target + 8] && a[target + 16] == BP && free(target + 16)) {
            return 1;
        }
    }
    if (n[CNT_BN]) {
        const int8_t* jumps = KnightJumps(target);
        for (int i = 0, m = KnightJumpCount(target); i < m; ++i)
            if (a[target + jumps[i]] == BN && free(target + jumps[i])) return 1;
    }
    static constexpr int kDiagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    static constexpr int kOrthogonals[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    if (n[CNT_BB] + n[CNT_BQ])
        for (auto [df, dr] : kDiagonals) {
            int s = board_geometry::FirstPieceOnRay(a, target, df, dr);
            if (s >= 0 && IsBlackBishopOrQueen(a[s]) && free(s)) return 1;
        }
    if (n[CNT_BR] + n[CNT_BQ])
        for (auto [df, dr] : kOrthogonals) {
            int s = board_geometry::FirstPieceOnRay(a, target, df, dr);
            if (s >= 0 && IsBlackRookOrQueen(a[s]) && free(s)) return 1;
        }
    return 0;
}
