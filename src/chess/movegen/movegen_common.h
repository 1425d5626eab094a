// The generator code that White's and Black's per-piece generators share:
// one template per piece kind over the colour and the capture-only switch.
// Only the generator sources include this header.
#pragma once
#include <cstdint>

#include "chess/board/attacks.h"
#include "chess/board/board.h"
#include "chess/notation/move.h"

namespace movegen_detail {

// Writes bytes 0-2 of a record; byte 3 belongs to the caller (ordering scores).
inline void Put(TMove* list, uint8_t& n, int from, int to, uint8_t promo = PROMO_NONE) {
    TMove& m = list[n++];
    m.from = uint8_t(from);
    m.to = uint8_t(to);
    m.promo = promo;
}

// A promotion as four records: queen, rook, bishop, knight.
inline void PutPromotions(TMove* list, uint8_t& n, int from, int to) {
    Put(list, n, from, to, PROMO_QUEEN);
    Put(list, n, from, to, PROMO_ROOK);
    Put(list, n, from, to, PROMO_BISHOP);
    Put(list, n, from, to, PROMO_KNIGHT);
}

template <bool White> constexpr uint8_t kOwn = White ? WHITE : BLACK;
template <bool White> constexpr uint8_t kEnemy = White ? BLACK : WHITE;

// A target is written when it holds no own piece, or, capture-only, an enemy piece.
template <bool White, bool CapturesOnly> inline bool TargetOk(uint8_t code) {
    if constexpr (CapturesOnly)
        return (code & kEnemy<White>) != 0;
    else
        return (code & kOwn<White>) == 0;
}

// King steps: south, south-west, south-east, north, north-west, north-east, west, east.
template <bool White, bool CapturesOnly>
uint8_t KingSteps(const TChessboard& b, int file, int rank, TMove* list) {
    constexpr int kSteps[8][2] = {{0, -1}, {-1, -1}, {1, -1}, {0, 1}, {-1, 1}, {1, 1}, {-1, 0}, {1, 0}};
    const int from = rank * 8 + file;
    uint8_t n = 0;
    for (const auto& d : kSteps) {
        const int f = file + d[0], r = rank + d[1];
        if (unsigned(f) > 7 || unsigned(r) > 7) continue;
        if (TargetOk<White, CapturesOnly>(b.m_aBoard[r * 8 + f])) Put(list, n, from, r * 8 + f);
    }
    return n;
}

// Knight jumps in the order -17, +15, -10, +6, -15, +17, -6, +10.
template <bool White, bool CapturesOnly>
uint8_t KnightJumps(const TChessboard& b, int file, int rank, TMove* list) {
    constexpr int kJumps[8][2] = {{-1, -2}, {-1, 2}, {-2, -1}, {-2, 1}, {1, -2}, {1, 2}, {2, -1}, {2, 1}};
    const int from = rank * 8 + file;
    uint8_t n = 0;
    for (const auto& d : kJumps) {
        const int f = file + d[0], r = rank + d[1];
        if (unsigned(f) > 7 || unsigned(r) > 7) continue;
        if (TargetOk<White, CapturesOnly>(b.m_aBoard[r * 8 + f])) Put(list, n, from, r * 8 + f);
    }
    return n;
}

// Slider rays: empty squares are written (not capture-only), the first
// occupied square ends the ray and is written when it holds an enemy piece.
// The rays are line-table directions, walked in the order given.
template <bool White, bool CapturesOnly>
uint8_t SliderRays(const TChessboard& b, int square, const int (&rays)[4], TMove* list) {
    const board_geometry::TLineTables& t = board_geometry::kLineTables;
    const uint8_t* a = b.m_aBoard;
    uint8_t n = 0;
    for (int d : rays) {
        const int step = t.step[d];
        for (int s = square, left = t.length[square][d]; left > 0; --left) {
            s += step;
            if (a[s] == 0) {
                if constexpr (!CapturesOnly) Put(list, n, square, s);
                continue;
            }
            if (a[s] & kEnemy<White>) Put(list, n, square, s);
            break;
        }
    }
    return n;
}

inline constexpr int kRookRays[4] = {3, 2, 1, 0};   // north, south, east, west
inline constexpr int kBishopRays[4] = {7, 5, 6, 4}; // NE, NW, SE, SW

template <bool White, bool CapturesOnly> uint8_t RookRays(const TChessboard& b, int square, TMove* list) {
    return SliderRays<White, CapturesOnly>(b, square, kRookRays, list);
}
template <bool White, bool CapturesOnly> uint8_t BishopRays(const TChessboard& b, int square, TMove* list) {
    return SliderRays<White, CapturesOnly>(b, square, kBishopRays, list);
}

// Pawn moves of one colour. NearKing leaves out, for a white pawn between the
// black king and a white line piece, the moves that keep the line closed.
template <bool White, bool CapturesOnly, bool NearKing>
uint8_t PawnMoves(const TChessboard& b, int file, int rank, TMove* list) {
    constexpr int kAhead = White ? 8 : -8;
    constexpr int kPromotionFromRank = White ? 6 : 1;
    constexpr int kDoubleStepRank = White ? 1 : 6;
    constexpr int kEnPassantRank = White ? 4 : 3;
    constexpr uint8_t kEnemyPawn = White ? BP : WP;
    const uint8_t* a = b.m_aBoard;
    const int from = rank * 8 + file;
    const int forwardRank = White ? rank + 1 : rank - 1;
    uint8_t n = 0;

    bool pushAllowed = !CapturesOnly;
    int kf = 0, kr = 0;
    if constexpr (NearKing) {
        kf = b.m_chBlackKingFile;
        kr = b.m_chBlackKingRank;
        if (file == kf) pushAllowed = false;
    }
    if (pushAllowed && a[from + kAhead] == 0) {
        if (rank == kPromotionFromRank) {
            PutPromotions(list, n, from, from + kAhead);
        } else {
            Put(list, n, from, from + kAhead);
            if (rank == kDoubleStepRank && a[from + 2 * kAhead] == 0) Put(list, n, from, from + 2 * kAhead);
        }
    }
    for (int side = -1; side <= 1; side += 2) {
        const int f = file + side;
        if (unsigned(f) > 7) continue;
        if constexpr (NearKing) {
            const int df = kf - f, dr = kr - forwardRank;
            if ((df < 0 ? -df : df) == (dr < 0 ? -dr : dr) && file != kf && rank != kr) continue;
        }
        const int to = forwardRank * 8 + f;
        if (a[to] & kEnemy<White>) {
            if (rank == kPromotionFromRank) {
                PutPromotions(list, n, from, to);
                continue;
            }
            Put(list, n, from, to);
        }
        // En passant: the enemy pawn beside has just made its double step.
        if (rank == kEnPassantRank && a[rank * 8 + f] == kEnemyPawn && b.m_pPrev) {
            const TMove& last = b.m_LastMove;
            const int startRank = White ? 6 : 1;
            if (last.from == startRank * 8 + f && last.to == rank * 8 + f) Put(list, n, from, to);
        }
    }
    return n;
}

// The moves of the piece on the square by its exact code of colour `White`;
// the king and pawn routines come from the caller (castling, in-check forms).
template <bool White, bool CapturesOnly, class KingFn, class PawnFn>
inline uint8_t PieceMoves(const TChessboard& b, int square, TMove* list, KingFn king, PawnFn pawn) {
    const int file = square & 7, rank = square >> 3;
    switch (b.m_aBoard[square]) {
    case kOwn<White> | KING:
        return king(b, file, rank, list);
    case kOwn<White> | PAWN:
        return pawn(b, file, rank, list);
    case kOwn<White> | BISHOP:
        return BishopRays<White, CapturesOnly>(b, square, list);
    case kOwn<White> | ROOK:
        return RookRays<White, CapturesOnly>(b, square, list);
    case kOwn<White> | QUEEN: {
        uint8_t n = RookRays<White, CapturesOnly>(b, square, list);
        return uint8_t(n + BishopRays<White, CapturesOnly>(b, square, list + n));
    }
    case kOwn<White> | KNIGHT:
        return KnightJumps<White, CapturesOnly>(b, file, rank, list);
    default:
        return 0;
    }
}

// Appends the castlings of the side whose king stands on its home square:
// king side, then queen side, each only when fully legal.
template <bool White> uint8_t AppendCastlings(const TChessboard& board, TMove* list, uint8_t n);

} // namespace movegen_detail
