// Is a square attacked by White or by Black: the yes/no questions asked many
// times at every node. All return 1 or 0 and only read the board, except the
// Without variants, which empty one square for the call and put it back.
#pragma once
#include <bit>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "chess/board/board.h"

// Attacked by a white piece, the king included; the line pieces come from the
// white piece slots while m_bSlotsComplete is set. A caller that emptied a
// square of a white line piece without updating the slots must use
// IsSquareAttackedByWhite or IsAttackedByWhiteWithout instead.
uint8_t IsAttackedByWhite(const TChessboard& board, int file, int rank);
// The same with the board's occupied squares as bits (OccupiedSquares), for a
// caller that keeps them up to date.
uint8_t IsAttackedByWhite(const TChessboard& board, uint64_t occupied, int file, int rank);
// The line part of that test: a white queen, rook or bishop reaches the
// square (0..63) over the occupied squares.
bool IsAttackedByWhiteLinePiece(const TChessboard& board, uint64_t occupied, int square);
// Some square of the set `squares` (bits, a1 the lowest) is not attacked by
// White: IsAttackedByWhite asked of every square at once, `occupied()` giving
// the occupied squares only when a line must be walked (defined below, inline
// for the legal-reply test's sake).
template <class Occupied>
inline bool SomeSquareSafeFromWhiteOn(const TChessboard& board, Occupied occupied, uint64_t squares);
// The squares of the set `squares` that White attacks: IsAttackedByWhite asked
// of each at once, on the same terms (defined below).
template <class Occupied>
inline uint64_t SquaresAttackedByWhiteOn(const TChessboard& board, Occupied occupied, uint64_t squares);
// The same answered from m_aBoard alone.
uint8_t IsSquareAttackedByWhite(const TChessboard& board, int file, int rank);
// IsSquareAttackedByWhite with `square` (0..63) empty for the call.
uint8_t IsAttackedByWhiteWithout(TChessboard& board, int file, int rank, int square);
// White line pieces may also attack through white pieces other than pawns
// (through at most one while the slots are complete, through any number otherwise).
uint8_t IsAttackedByWhiteThroughOwnPiece(const TChessboard& board, int file, int rank);
// The squares of the set `squares` that White's slot line pieces (queen,
// rooks, bishops; the slots complete) reach over the occupied squares.
uint64_t SquaresReachedByWhiteSlotLines(const TChessboard& board, uint64_t occupied, uint64_t squares);
// The squares of the set `squares` (bits, a1 the lowest) for which
// IsAttackedByWhiteThroughOwnPiece answers 1, asked of all at once.
// With `enoughLeft` >= 0 the line pieces go unasked when the king, pawns and
// knights leave at most that many squares of the set unattacked: the bits
// are then only some of the attacked squares, enough for a caller who needs
// to know no more than that so few squares stay free.
uint64_t SquaresAttackedByWhiteThroughOwnPiece(const TChessboard& board, uint64_t squares, int enoughLeft = -1);

// Attacked by a black piece, the king included.
uint8_t IsSquareAttackedByBlack(const TChessboard& board, int file, int rank);
// The same with the board's occupied squares as bits.
uint8_t IsSquareAttackedByBlack(const TChessboard& board, uint64_t occupied, int file, int rank);
// The same without the black king.
uint8_t IsSquareAttackedByBlack2(const TChessboard& board, int file, int rank);
uint8_t IsSquareAttackedByBlackWithout(TChessboard& board, int file, int rank, int square);
uint8_t IsSquareAttackedByBlack2Without(TChessboard& board, int file, int rank, int square);

// Does the piece on `source` attack `target` (a line piece on the target itself does).
uint8_t PieceAttacksSquare(const TChessboard& board, int target, int source);

namespace board_geometry {

constexpr int Sign(int v) { return (v > 0) - (v < 0); }
constexpr int Abs(int v) { return v < 0 ? -v : v; }

// The king test of the attack tests and finders: the king's own square counts.
// A difference of -1, 0 or 1 is one unsigned compare once raised by one.
inline bool KingNear(int kingFile, int kingRank, int file, int rank) {
    return unsigned(kingFile - file + 1) <= 2u && unsigned(kingRank - rank + 1) <= 2u;
}

// First occupied square from `square` in direction (df, dr), the square itself
// excluded; -1 when the ray leaves the board.
inline int FirstPieceOnRay(const uint8_t* squares, int square, int df, int dr) {
    int f = square & 7, r = square >> 3;
    for (;;) {
        f += df;
        r += dr;
        if (unsigned(f) > 7 || unsigned(r) > 7) return -1;
        int s = r * 8 + f;
        if (squares[s]) return s;
    }
}

// Line tables for the per-node walks: the direction from one square to another
// (0..3 along a rank or file, 4..7 along a diagonal, -1 off every line or the
// same square), the square step of each direction and the number of squares
// from a square to the edge in each direction.
struct TLineTables {
    int8_t direction[64][64];
    int8_t step[8];
    uint8_t length[64][8];
};
constexpr TLineTables BuildLineTables() {
    TLineTables t{};
    constexpr int df[8] = {-1, 1, 0, 0, -1, -1, 1, 1};
    constexpr int dr[8] = {0, 0, -1, 1, -1, 1, -1, 1};
    for (int d = 0; d < 8; ++d) t.step[d] = int8_t(dr[d] * 8 + df[d]);
    for (int a = 0; a < 64; ++a) {
        for (int b = 0; b < 64; ++b) t.direction[a][b] = -1;
        for (int d = 0; d < 8; ++d) {
            int f = (a & 7) + df[d], r = (a >> 3) + dr[d], n = 0;
            for (; unsigned(f) < 8 && unsigned(r) < 8; f += df[d], r += dr[d], ++n) t.direction[a][r * 8 + f] = int8_t(d);
            t.length[a][d] = uint8_t(n);
        }
    }
    return t;
}
inline constexpr TLineTables kLineTables = BuildLineTables();

// The squares of each ray of the line tables as bits (a1 the lowest), the
// start square excluded. The odd directions step to higher squares, so the
// nearest square of a ray is its lowest bit there and its highest bit on the
// even ones.
struct TRayMasks {
    uint64_t ray[64][8];
};
constexpr TRayMasks BuildRayMasks() {
    TRayMasks m{};
    for (int a = 0; a < 64; ++a)
        for (int d = 0; d < 8; ++d)
            for (int s = a, left = kLineTables.length[a][d]; left > 0; --left) {
                s += kLineTables.step[d];
                m.ray[a][d] |= uint64_t(1) << s;
            }
    return m;
}
inline constexpr TRayMasks kRayMasks = BuildRayMasks();

// The squares of the ranks and files through each square, and of its
// diagonals, the square itself left out: where a rook or a bishop standing
// there could ever strike.
struct TLineMasks {
    uint64_t orthogonal[64];
    uint64_t diagonal[64];
};
constexpr TLineMasks BuildLineMasks() {
    TLineMasks m{};
    for (int a = 0; a < 64; ++a)
        for (int d = 0; d < 8; ++d) (d < 4 ? m.orthogonal : m.diagonal)[a] |= kRayMasks.ray[a][d];
    return m;
}
inline constexpr TLineMasks kLineMasks = BuildLineMasks();

// The occupied squares of a board as bits, a1 the lowest.
inline uint64_t OccupiedSquares(const uint8_t* squares) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    uint64_t empty = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(squares + 16 * i));
        empty |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)))) << (16 * i);
    }
    return ~empty;
#else
    uint64_t occupied = 0;
    for (int s = 0; s < 64; ++s)
        occupied |= uint64_t(squares[s] != 0) << s;
    return occupied;
#endif
}

// The squares holding exactly `code` as bits, a1 the lowest.
inline uint64_t SquaresWithCode(const uint8_t* squares, uint8_t code) {
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(char(code));
    uint64_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(squares + 16 * i));
        bits |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted)))) << (16 * i);
    }
    return bits;
#else
    uint64_t bits = 0;
    for (int s = 0; s < 64; ++s)
        bits |= uint64_t(squares[s] == code) << s;
    return bits;
#endif
}

// The squares whose code holds every bit of `mask` as bits (0x88: Black's
// rooks and queen, 0x44: White's bishops and queen, ...).
inline uint64_t SquaresWithBits(const uint8_t* squares, uint8_t mask) {
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(char(mask));
    uint64_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(squares + 16 * i)), wanted);
        bits |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted)))) << (16 * i);
    }
    return bits;
#else
    uint64_t bits = 0;
    for (int s = 0; s < 64; ++s)
        bits |= uint64_t((squares[s] & mask) == mask) << s;
    return bits;
#endif
}

// The squares of black men as bits: BLACK is the top bit of a code, the one
// bit SSE2 gathers from each byte.
inline uint64_t BlackSquares(const uint8_t* squares) {
    static_assert(BLACK == 0x80);
#if defined(__SSE2__)
    uint64_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(squares + 16 * i));
        bits |= uint64_t(uint32_t(_mm_movemask_epi8(v))) << (16 * i);
    }
    return bits;
#else
    uint64_t bits = 0;
    for (int s = 0; s < 64; ++s)
        bits |= uint64_t((squares[s] & BLACK) != 0) << s;
    return bits;
#endif
}

// The squares of white men as bits: WHITE is the bit below the top one, which
// a one-bit shift of each 16-bit lane lifts to the top of its byte.
inline uint64_t WhiteSquares(const uint8_t* squares) {
    static_assert(WHITE == 0x40);
#if defined(__SSE2__)
    uint64_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(squares + 16 * i));
        bits |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_slli_epi16(v, 1)))) << (16 * i);
    }
    return bits;
#else
    uint64_t bits = 0;
    for (int s = 0; s < 64; ++s)
        bits |= uint64_t((squares[s] & WHITE) != 0) << s;
    return bits;
#endif
}

// The king's and the knight's squares of reach as bits; the king zone also
// holds the square itself, as KingNear counts it.
struct TStepMasks {
    uint64_t kingZone[64];
    uint64_t knight[64];
};
constexpr TStepMasks BuildStepMasks() {
    TStepMasks m{};
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) {
            const int df = Abs((b & 7) - (a & 7)), dr = Abs((b >> 3) - (a >> 3));
            if (df <= 1 && dr <= 1) m.kingZone[a] |= uint64_t(1) << b;
            if (df * dr == 2) m.knight[a] |= uint64_t(1) << b;
        }
    return m;
}
inline constexpr TStepMasks kStepMasks = BuildStepMasks();

// The set bits of `x`, counted without the library's bit count (a call in
// this build) or a branch per bit.
inline int CountBits(uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555ull;
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return int((x * 0x0101010101010101ull) >> 56);
}

// The squares White's pawns on `pawns` take on; a pawn on the first rank
// takes nowhere, as the square tests read it.
inline uint64_t WhitePawnTakes(uint64_t pawns) {
    constexpr uint64_t kFileA = 0x0101010101010101ull, kFileH = kFileA << 7, kRank1 = 0xFF;
    pawns &= ~kRank1;
    return ((pawns & ~kFileA) << 7) | ((pawns & ~kFileH) << 9);
}

// The nearest square of `bits` (not empty), all on ray d from one square:
// the odd directions step to higher squares. 63 ^ the leading zeros is one
// bit scan, as an unsigned index it needs no sign arithmetic.
[[gnu::always_inline]] inline unsigned NearestOnRay(uint64_t bits, int d) {
    return (d & 1) ? unsigned(std::countr_zero(bits)) : 63u ^ unsigned(std::countl_zero(bits));
}

// The first occupied square from `square` in line-table direction d, or -1:
// the answer of a walk along the ray, read from the occupied bits.
inline int FirstOccupiedOnRay(uint64_t occupied, int square, int d) {
    const uint64_t bits = kRayMasks.ray[square][d] & occupied;
    if (!bits) return -1;
    return int(NearestOnRay(bits, d));
}

// The squares a line piece on `square` strikes in line-table direction d:
// the ray up to its first occupied square, that one included. The ray from
// the first man on is cut off; from h8 no rising ray and from a1 no falling
// one leads anywhere, so those squares stand in when the ray is empty.
inline uint64_t RayReach(uint64_t occupied, int square, int d) {
    const uint64_t ray = kRayMasks.ray[square][d];
    const uint64_t bits = ray & occupied;
    const unsigned first = NearestOnRay(bits | ((d & 1) ? uint64_t(1) << 63 : uint64_t(1)), d);
    return ray ^ kRayMasks.ray[first][d];
}

// Squares strictly between a and b are empty; a and b share a rank, file or diagonal.
inline bool LineIsClear(const uint8_t* squares, int a, int b) {
    int d = kLineTables.direction[a][b];
    int step = d >= 0 ? kLineTables.step[d] : Sign((b >> 3) - (a >> 3)) * 8 + Sign((b & 7) - (a & 7));
    for (int s = a + step; s != b; s += step)
        if (squares[s]) return false;
    return true;
}

// The square of the one piece strictly between a and b (on one line), or -1
// when none or more than one stands there.
inline int OnlyPieceBetween(const uint8_t* squares, int a, int b) {
    int d = kLineTables.direction[a][b];
    int step = d >= 0 ? kLineTables.step[d] : Sign((b >> 3) - (a >> 3)) * 8 + Sign((b & 7) - (a & 7));
    int found = -1;
    for (int s = a + step; s != b; s += step)
        if (squares[s]) {
            if (found >= 0) return -1;
            found = s;
        }
    return found;
}

inline bool OnSameRankOrFile(int a, int b) { return (a & 7) == (b & 7) || (a >> 3) == (b >> 3); }
inline bool OnSameDiagonal(int a, int b) { return Abs((a & 7) - (b & 7)) == Abs((a >> 3) - (b >> 3)); }

} // namespace board_geometry

namespace board_geometry {

// The squares White's knights reach: from the slots while they hold every
// knight, each slot checked against the board, else from the board.
inline uint64_t WhiteKnightReach(const TChessboard& b) {
    const uint8_t* a = b.m_aBoard;
    const int knights = b.m_aPieceCounts[CNT_WN];
    uint64_t reach = 0;
    if (b.m_bSlotsComplete && knights <= 2) {
        const uint8_t* slot = b.m_aWhitePieceSquares;
        for (int k = 0; k < knights; ++k) {
            const unsigned p = slot[SLOT_N0 + k];
            if (p < 64 && a[p] == WN) reach |= kStepMasks.knight[p];
        }
        return reach;
    }
    for (uint64_t n = SquaresWithCode(a, WN); n; n &= n - 1)
        reach |= kStepMasks.knight[std::countr_zero(n)];
    return reach;
}

} // namespace board_geometry

namespace board_geometry {

// The walk both set tests share: the squares of `squares` that White attacks,
// or with `AnySafe` a non-zero answer as soon as one square is found safe
// (then the bits mean nothing else). The king, pawns and knights take their
// squares out as bits; the line pieces are asked only on the squares left.
template <bool AnySafe, class Occupied>
[[gnu::always_inline]] inline uint64_t WhiteAttackScan(const TChessboard& b, Occupied occupied, uint64_t squares) {
    uint64_t open = squares & ~kStepMasks.kingZone[b.WhiteKingSquare() & 63];
    if (open) open &= ~WhitePawnTakes(SquaresWithCode(b.m_aBoard, WP));
    if (open && b.m_aPieceCounts[CNT_WN]) open &= ~WhiteKnightReach(b);
    if (!open) return AnySafe ? 0 : squares;
    uint64_t safe = 0;
    if (b.m_bSlotsComplete) {
        // A square off every line of the slot pieces is safe without a look at the board.
        const uint8_t* slot = b.m_aWhitePieceSquares;
        const uint8_t* n = b.m_aPieceCounts;
        uint64_t lines = 0;
        if (n[CNT_WQ]) lines |= kLineMasks.orthogonal[slot[SLOT_Q]] | kLineMasks.diagonal[slot[SLOT_Q]];
        for (int k = 0; k < n[CNT_WR] && k < 2; ++k) lines |= kLineMasks.orthogonal[slot[SLOT_R0 + k]];
        for (int k = 0; k < n[CNT_WB] && k < 2; ++k) lines |= kLineMasks.diagonal[slot[SLOT_B0 + k]];
        safe = open & ~lines;
        if (AnySafe && safe) return safe;
        open &= lines;
        if (!open) return AnySafe ? 0 : squares & ~safe;
        // Each slot piece's rays over the squares left, not each square's.
        safe |= open & ~SquaresReachedByWhiteSlotLines(b, occupied(), open);
        return AnySafe ? safe : squares & ~safe;
    }
    const uint64_t bits = occupied();
    for (; open; open &= open - 1) {
        const int s = std::countr_zero(open);
        if (IsAttackedByWhiteLinePiece(b, bits, s)) continue;
        if (AnySafe) return uint64_t(1) << s;
        safe |= uint64_t(1) << s;
    }
    return AnySafe ? 0 : squares & ~safe;
}

} // namespace board_geometry

template <class Occupied>
inline bool SomeSquareSafeFromWhiteOn(const TChessboard& b, Occupied occupied, uint64_t squares) {
    return board_geometry::WhiteAttackScan<true>(b, occupied, squares) != 0;
}

template <class Occupied>
inline uint64_t SquaresAttackedByWhiteOn(const TChessboard& b, Occupied occupied, uint64_t squares) {
    return board_geometry::WhiteAttackScan<false>(b, occupied, squares);
}
