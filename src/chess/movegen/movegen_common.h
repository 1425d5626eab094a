// The generator code that White's and Black's per-piece generators share:
// one template per piece kind over the colour and the capture-only switch.
// Only the generator sources include this header.
#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/board.h"
#include "chess/notation/move.h"

struct TMoveSummary;

namespace movegen_detail {

// Writes bytes 0-2 of the record at the cursor, which then moves on; byte 3
// belongs to the caller (ordering scores). The squares go in one two-byte
// store. The loops that write many records keep a cursor rather than an
// index, which would be widened again for each record.
inline void PutAt(TMove*& at, int from, int to, uint8_t promo = PROMO_NONE) {
    const uint16_t squares = uint16_t(from | (to << 8));
    std::memcpy(&at->from, &squares, 2);
    at->promo = promo;
    ++at;
}
// The same at list[n], n counting it.
inline void Put(TMove* list, uint8_t& n, int from, int to, uint8_t promo = PROMO_NONE) {
    TMove* at = list + n++;
    PutAt(at, from, to, promo);
}

// A promotion as four records: queen, rook, bishop, knight.
inline void PutPromotionsAt(TMove*& at, int from, int to) {
    PutAt(at, from, to, PROMO_QUEEN);
    PutAt(at, from, to, PROMO_ROOK);
    PutAt(at, from, to, PROMO_BISHOP);
    PutAt(at, from, to, PROMO_KNIGHT);
}
inline void PutPromotions(TMove* list, uint8_t& n, int from, int to) {
    TMove* at = list + n;
    PutPromotionsAt(at, from, to);
    n = uint8_t(n + 4);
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

// The squares of a step pattern that stay on the board, in the pattern's order.
struct TStepTargets {
    uint8_t count;
    uint8_t to[8];
};
template <class Steps> constexpr std::array<TStepTargets, 64> BuildStepTargets(const Steps& steps) {
    std::array<TStepTargets, 64> t{};
    for (int s = 0; s < 64; ++s)
        for (const auto& d : steps) {
            const int f = (s & 7) + d[0], r = (s >> 3) + d[1];
            if (unsigned(f) > 7 || unsigned(r) > 7) continue;
            t[s].to[t[s].count++] = uint8_t(r * 8 + f);
        }
    return t;
}
// King steps: south, south-west, south-east, north, north-west, north-east, west, east.
inline constexpr int kKingStepOrder[8][2] = {{0, -1}, {-1, -1}, {1, -1}, {0, 1}, {-1, 1}, {1, 1}, {-1, 0}, {1, 0}};
// Knight jumps in the order -17, +15, -10, +6, -15, +17, -6, +10.
inline constexpr int kKnightJumpOrder[8][2] = {{-1, -2}, {-1, 2}, {-2, -1}, {-2, 1}, {1, -2}, {1, 2}, {2, -1}, {2, 1}};
inline constexpr std::array<TStepTargets, 64> kKingTargets = BuildStepTargets(kKingStepOrder);
inline constexpr std::array<TStepTargets, 64> kKnightTargets = BuildStepTargets(kKnightJumpOrder);

// The targets of a step pattern that TargetOk lets through.
template <bool White, bool CapturesOnly>
inline uint8_t StepMoves(const TChessboard& b, int from, const TStepTargets& targets, TMove* list) {
    TMove* at = list;
    for (int k = 0; k < targets.count; ++k) {
        const int to = targets.to[k];
        if (TargetOk<White, CapturesOnly>(b.m_aBoard[to])) PutAt(at, from, to);
    }
    return uint8_t(at - list);
}

template <bool White, bool CapturesOnly>
uint8_t KingSteps(const TChessboard& b, int file, int rank, TMove* list) {
    const int from = rank * 8 + file;
    return StepMoves<White, CapturesOnly>(b, from, kKingTargets[from], list);
}

template <bool White, bool CapturesOnly>
uint8_t KnightJumps(const TChessboard& b, int file, int rank, TMove* list) {
    const int from = rank * 8 + file;
    return StepMoves<White, CapturesOnly>(b, from, kKnightTargets[from], list);
}

// One slider ray (a line-table direction): the empty squares from the piece
// outwards (not capture-only), then the first occupied square when it holds
// an enemy piece. Read from the occupied squares; odd directions step to
// higher squares, so their nearest square is the lowest bit.
template <bool White, bool CapturesOnly, int D>
[[gnu::always_inline]] inline void SliderRay(const uint8_t* a, uint64_t occupied, int square, TMove*& at) {
    const uint64_t ray = board_geometry::kRayMasks.ray[square][D];
    const uint64_t blockers = ray & occupied;
    // The ray's squares short of its first man (all of it without one), from
    // the bits alone: below the lowest man when the ray rises, above the
    // highest when it falls (2 shifted past bit 63 leaves no bit).
    uint64_t empty = ray;
    int first = -1;
    if constexpr (D & 1) {
        empty &= (blockers & (uint64_t(0) - blockers)) - 1;
        if (blockers) first = std::countr_zero(blockers);
    } else if (blockers) {
        first = 63 ^ std::countl_zero(blockers);
        empty &= ~((uint64_t(2) << first) - 1);
    }
    if constexpr (!CapturesOnly) {
        if constexpr (D & 1) {
            for (; empty; empty &= empty - 1) PutAt(at, square, std::countr_zero(empty));
        } else {
            while (empty) {
                // 63 ^ the leading zeros (one bit scan), rather than 63 - them.
                const int s = 63 ^ std::countl_zero(empty);
                PutAt(at, square, s);
                empty ^= uint64_t(1) << s;
            }
        }
    }
    if (first >= 0 && (a[first] & kEnemy<White>)) PutAt(at, square, first);
}

// Slider rays in the order given (line-table directions): empty squares are
// written (not capture-only), the first occupied square ends the ray and is
// written when it holds an enemy piece. `occupied`: the board's occupied squares.
template <bool White, bool CapturesOnly, int... D>
inline uint8_t SliderRays(const TChessboard& b, uint64_t occupied, int square, TMove* list) {
    TMove* at = list;
    (SliderRay<White, CapturesOnly, D>(b.m_aBoard, occupied, square, at), ...);
    return uint8_t(at - list);
}

// Rooks: north, south, east, west; bishops: north-east, north-west, south-east, south-west.
// Out of line, one copy each, so that the generators that dispatch on the
// piece stay small enough for their callers to inline.
template <bool White, bool CapturesOnly>
[[gnu::noinline]] uint8_t RookRays(const TChessboard& b, uint64_t occupied, int square, TMove* list) {
    return SliderRays<White, CapturesOnly, 3, 2, 1, 0>(b, occupied, square, list);
}
template <bool White, bool CapturesOnly>
[[gnu::noinline]] uint8_t BishopRays(const TChessboard& b, uint64_t occupied, int square, TMove* list) {
    return SliderRays<White, CapturesOnly, 7, 5, 6, 4>(b, occupied, square, list);
}
template <bool White, bool CapturesOnly> uint8_t RookRays(const TChessboard& b, int square, TMove* list) {
    return RookRays<White, CapturesOnly>(b, board_geometry::OccupiedSquares(b.m_aBoard), square, list);
}
template <bool White, bool CapturesOnly> uint8_t BishopRays(const TChessboard& b, int square, TMove* list) {
    return BishopRays<White, CapturesOnly>(b, board_geometry::OccupiedSquares(b.m_aBoard), square, list);
}

// Pawn moves of one colour. NearKing leaves out, for a white pawn between the
// black king and a white line piece, the moves that keep the line closed.
template <bool White, bool CapturesOnly, bool NearKing>
[[gnu::always_inline]] inline uint8_t PawnMoves(const TChessboard& b, int file, int rank, TMove* list) {
    constexpr int kAhead = White ? 8 : -8;
    constexpr int kPromotionFromRank = White ? 6 : 1;
    constexpr int kDoubleStepRank = White ? 1 : 6;
    constexpr int kEnPassantRank = White ? 4 : 3;
    constexpr uint8_t kEnemyPawn = White ? BP : WP;
    const uint8_t* a = b.m_aBoard;
    const int from = rank * 8 + file;
    const int forwardRank = White ? rank + 1 : rank - 1;
    TMove* at = list;

    bool pushAllowed = !CapturesOnly;
    int kf = 0, kr = 0;
    if constexpr (NearKing) {
        kf = b.m_chBlackKingFile;
        kr = b.m_chBlackKingRank;
        if (file == kf) pushAllowed = false;
    }
    if (pushAllowed && a[from + kAhead] == 0) {
        if (rank == kPromotionFromRank) {
            PutPromotionsAt(at, from, from + kAhead);
        } else {
            PutAt(at, from, from + kAhead);
            if (rank == kDoubleStepRank && a[from + 2 * kAhead] == 0) PutAt(at, from, from + 2 * kAhead);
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
                PutPromotionsAt(at, from, to);
                continue;
            }
            PutAt(at, from, to);
        }
        // En passant: the enemy pawn beside has just made its double step.
        if (rank == kEnPassantRank && a[rank * 8 + f] == kEnemyPawn && b.m_pPrev) {
            const TMove& last = b.m_LastMove;
            const int startRank = White ? 6 : 1;
            if (last.from == startRank * 8 + f && last.to == rank * 8 + f) PutAt(at, from, to);
        }
    }
    return uint8_t(at - list);
}

// The moves of the piece on the square by its exact code of colour `White`
// (a black pawn marked as blocked by its captures); the king and pawn
// routines come from the caller (castling, in-check forms).
// `occupied()` gives the board's occupied squares, asked for line pieces only.
template <bool White, bool CapturesOnly, class KingFn, class PawnFn, class Occupied>
inline uint8_t PieceMoves(const TChessboard& b, int square, TMove* list, KingFn king, PawnFn pawn, Occupied occupied) {
    const int file = square & 7, rank = square >> 3;
    switch (b.m_aBoard[square]) {
    case kOwn<White> | KING:
        return king(b, file, rank, list);
    case kOwn<White> | PAWN:
        return pawn(b, file, rank, list);
    case BP | BLOCKED_PAWN_MARK:
        // A black pawn marked as blocked is still a pawn: it takes (and
        // promotes by taking) like any other; only its push is barred.
        if constexpr (White) return 0;
        else return PawnMoves<false, true, false>(b, file, rank, list);
    case kOwn<White> | BISHOP:
        return BishopRays<White, CapturesOnly>(b, occupied(), square, list);
    case kOwn<White> | ROOK:
        return RookRays<White, CapturesOnly>(b, occupied(), square, list);
    case kOwn<White> | QUEEN: {
        const uint64_t bits = occupied();
        uint8_t n = RookRays<White, CapturesOnly>(b, bits, square, list);
        return uint8_t(n + BishopRays<White, CapturesOnly>(b, bits, square, list + n));
    }
    case kOwn<White> | KNIGHT:
        return KnightJumps<White, CapturesOnly>(b, file, rank, list);
    default:
        return 0;
    }
}
template <bool White, bool CapturesOnly, class KingFn, class PawnFn>
inline uint8_t PieceMoves(const TChessboard& b, int square, TMove* list, KingFn king, PawnFn pawn) {
    return PieceMoves<White, CapturesOnly>(b, square, list, king, pawn,
                                           [&b] { return board_geometry::OccupiedSquares(b.m_aBoard); });
}

// Every move of the pieces of colour `White` from a1 to h8, each piece's by
// `piece` (board, square, occupied squares, list).
// `occupied`: the board's occupied squares (OccupiedSquares), when the caller has them.
// `men`: the squares of the men whose moves are wanted, a1 the lowest.
template <bool White, class PieceFn>
inline uint8_t AllPieceMoves(const TChessboard& b, TMove* list, PieceFn piece, uint64_t occupied, uint64_t men) {
    TMove* at = list;
    for (; men; men &= men - 1) at += piece(b, std::countr_zero(men), occupied, at);
    return uint8_t(at - list);
}
template <bool White, class PieceFn>
inline uint8_t AllPieceMoves(const TChessboard& b, TMove* list, PieceFn piece, uint64_t occupied) {
    // The side's squares as bits: one pass over the board, then a bit scan per man.
    const uint64_t men = White ? board_geometry::WhiteSquares(b.m_aBoard) : board_geometry::BlackSquares(b.m_aBoard);
    return AllPieceMoves<White>(b, list, piece, occupied, men);
}
template <bool White, class PieceFn> inline uint8_t AllPieceMoves(const TChessboard& b, TMove* list, PieceFn piece) {
    return AllPieceMoves<White>(b, list, piece, board_geometry::OccupiedSquares(b.m_aBoard));
}

// Appends the castlings of the side whose king stands on its home square:
// king side, then queen side, each only when fully legal.
template <bool White> uint8_t AppendCastlings(const TChessboard& board, TMove* list, uint8_t n);
// White's castlings as AppendCastlings<true> writes them, the squares the king
// passes and lands on tested on a summary of White's moves that fits the board.
uint8_t AppendWhiteCastlingsOnSummary(const TChessboard& board, TMove* list, uint8_t n, const TMoveSummary& summary);

} // namespace movegen_detail
