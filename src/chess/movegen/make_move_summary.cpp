#include "chess/movegen/make_move_summary.h"

#include <array>
#include <bit>

#include "chess/board/attacks.h"

namespace {

using board_geometry::kRayMasks;
using make_move_detail::SummaryCheckIndex;

constexpr std::array<uint64_t, 64> BuildKnightSquares() {
    std::array<uint64_t, 64> t{};
    constexpr int df[8] = {-1, 1, -2, 2, -2, 2, -1, 1};
    constexpr int dr[8] = {-2, -2, -1, -1, 1, 1, 2, 2};
    for (int s = 0; s < 64; ++s)
        for (int k = 0; k < 8; ++k) {
            const int f = (s & 7) + df[k], r = (s >> 3) + dr[k];
            if (OnBoard(f, r)) t[s] |= uint64_t(1) << (r * 8 + f);
        }
    return t;
}
// The squares a knight's jump away.
constexpr std::array<uint64_t, 64> kKnightSquares = BuildKnightSquares();

// By the colour of the pawn (0 White, 1 Black) and a king's square: the
// squares diagonally in front of the king as seen from the pawn's side, from
// which such a pawn checks it.
constexpr std::array<std::array<uint64_t, 64>, 2> BuildPawnCheckSquares() {
    std::array<std::array<uint64_t, 64>, 2> t{};
    for (int black = 0; black < 2; ++black)
        for (int k = 0; k < 64; ++k) {
            const int rank = black ? (k >> 3) + 1 : (k >> 3) - 1;
            for (int f = (k & 7) - 1; f <= (k & 7) + 1; f += 2)
                if (OnBoard(f, rank)) t[black][k] |= uint64_t(1) << (rank * 8 + f);
        }
    return t;
}
constexpr std::array<std::array<uint64_t, 64>, 2> kPawnCheckSquares = BuildPawnCheckSquares();

using board_geometry::NearestOnRay;

// The board's men as bit sets, each gathered in one pass over its four
// 16-byte quarters: a code's bit k lifted to the top of its byte by a shift of
// each 16-bit lane by 7 - k, where SSE2 reads it. A set of two bits (a white
// rook or queen: WHITE and the rook's line bit) is the AND of their sets,
// what (code & mask) == mask tests square by square.
struct TManSets {
    uint64_t occupied, white, black, orthogonal, diagonal;
    uint64_t pawnBit, blackKnights; // for White's moves only: the pawn kind's bit and the black knights
};
static_assert(WHITE == 0x40 && BLACK == 0x80 && (WR & KIND_MASK) == 0x08 && (WB & KIND_MASK) == 0x04 &&
              (WP & KIND_MASK) == 0x02 && (WQ & KIND_MASK) == 0x0C);
template <bool White> inline TManSets GatherManSets(const uint8_t* a) {
    TManSets m{};
#if defined(__SSE2__)
    uint64_t empty = 0;
    const __m128i zero = _mm_setzero_si128(), knight = _mm_set1_epi8(char(BN));
    auto bits = [](__m128i v, int i) { return uint64_t(uint32_t(_mm_movemask_epi8(v))) << (16 * i); };
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * i));
        empty |= bits(_mm_cmpeq_epi8(v, zero), i);
        m.black |= bits(v, i);
        m.white |= bits(_mm_slli_epi16(v, 1), i);
        m.orthogonal |= bits(_mm_slli_epi16(v, 4), i);
        m.diagonal |= bits(_mm_slli_epi16(v, 5), i);
        if constexpr (White) {
            m.pawnBit |= bits(_mm_slli_epi16(v, 6), i);
            m.blackKnights |= bits(_mm_cmpeq_epi8(v, knight), i);
        }
    }
    m.occupied = ~empty;
#else
    for (int q = 0; q < 64; ++q) {
        const uint64_t bit = uint64_t(1) << q;
        if (a[q]) m.occupied |= bit;
        if (a[q] & BLACK) m.black |= bit;
        if (a[q] & WHITE) m.white |= bit;
        if (a[q] & 0x08) m.orthogonal |= bit;
        if (a[q] & 0x04) m.diagonal |= bit;
        if (a[q] & 0x02) m.pawnBit |= bit;
        if (a[q] == BN) m.blackKnights |= bit;
    }
#endif
    return m;
}

// The black men's sets of a summary of White's moves, as the black attack
// test reads the board: the king's squares (its own included), the squares a
// pawn (marked as blocked or not) below the last rank takes on, the knights'
// jumps while the counts hold a knight, and the line pieces while the counts
// hold one of the line's kinds.
void SummarizeBlackAttackers(TMoveSummary& s, const TChessboard& b, const TManSets& m, int blackKing) {
    const uint8_t* n = b.m_aPieceCounts;
    constexpr uint64_t kFileA = 0x0101010101010101ull, kFileH = kFileA << 7, kRank8 = 0xFFull << 56;
    const uint64_t pawns = m.black & m.pawnBit & ~kRank8;
    uint64_t near = board_geometry::kStepMasks.kingZone[blackKing];
    near |= ((pawns & ~kFileH) >> 7) | ((pawns & ~kFileA) >> 9);
    if (n[CNT_BN])
        for (uint64_t knights = m.blackKnights; knights; knights &= knights - 1)
            near |= kKnightSquares[std::countr_zero(knights)];
    s.m_nBlackNear = near;
    s.m_nBlackDiagonal = n[CNT_BQ] + n[CNT_BB] != 0 ? m.black & m.diagonal : 0;
    s.m_nBlackOrthogonal = n[CNT_BQ] + n[CNT_BR] != 0 ? m.black & m.orthogonal : 0;
}

template <bool White> void Summarize(TMoveSummary& s, const TChessboard& b) {
    std::memcpy(s.m_aBoard, b.m_aBoard, 64);
    std::memcpy(&s.m_nKings, &b.m_chWhiteKingFile, 4);
    s.m_nSide = 0;
    s.m_bPlainBlackEnd = 0;
    const int ownFile = White ? b.m_chWhiteKingFile : b.m_chBlackKingFile;
    const int ownRank = White ? b.m_chWhiteKingRank : b.m_chBlackKingRank;
    const int otherFile = White ? b.m_chBlackKingFile : b.m_chWhiteKingFile;
    const int otherRank = White ? b.m_chBlackKingRank : b.m_chWhiteKingRank;
    if (!OnBoard(ownFile, ownRank) || !OnBoard(otherFile, otherRank)) return;
    const TManSets m = GatherManSets<White>(b.m_aBoard);
    const uint64_t occupied = m.occupied;
    const uint64_t ownMen = White ? m.white : m.black, otherMen = White ? m.black : m.white;
    // Line pieces of the mover (they check) and of the other side (they pin),
    // as the board holds them: by the line's kind, ranks and files first.
    const uint64_t checkers[2] = {ownMen & m.orthogonal, ownMen & m.diagonal};
    const uint64_t pinners[2] = {otherMen & m.orthogonal, otherMen & m.diagonal};
    const int own = ownRank * 8 + ownFile, other = otherRank * 8 + otherFile;
    s.m_nBlackNear = s.m_nBlackDiagonal = s.m_nBlackOrthogonal = 0;
    if constexpr (White) SummarizeBlackAttackers(s, b, m, other);

    // A man can expose its king only as the first man of a ray from the king
    // with an enemy line piece of the ray's kind right behind it; a ray whose
    // first man is such a piece attacks the king already, and all of it counts.
    // A ray (or a whole line) with no enemy line piece of its kind on it pins
    // nothing and is not walked.
    using board_geometry::kLineMasks;
    const bool linePinners[2] = {(kLineMasks.orthogonal[own] & pinners[0]) != 0,
                                 (kLineMasks.diagonal[own] & pinners[1]) != 0};
    const uint64_t* const ownRays = kRayMasks.ray[own];
    uint64_t pinned = 0;
#pragma GCC unroll 8
    for (int d = 0; d < 8; ++d) {
        const uint64_t enemy = pinners[d >= 4];
        if (!linePinners[d >= 4]) continue;
        const uint64_t bits = ownRays[d] & occupied;
        if (!(bits & enemy)) continue;
        const int first = NearestOnRay(bits, d);
        if ((enemy >> first) & 1) {
            pinned |= ownRays[d];
            continue;
        }
        const uint64_t rest = bits & ~(uint64_t(1) << first);
        if ((enemy >> NearestOnRay(rest, d)) & 1) pinned |= uint64_t(1) << first;
    }

    // From the other king: the squares a line piece checks from (each ray up
    // to its first man), the first men whose move may uncover a check (those
    // with a line piece of the mover's of the ray's kind right behind them),
    // and a whole ray whose first man is such a line piece, which attacks the
    // king already and may move along the ray. Any other first man leaves the
    // ray (a man of another kind cannot move along it, or stays its first man)
    // and opens it only to squares no man of the mover's then strikes from:
    // the summary's squares of check still answer for its move. A ray with no
    // line piece of the mover's of its kind uncovers nothing.
    const uint64_t* const otherRays = kRayMasks.ray[other];
    uint64_t orthogonal = 0, diagonal = 0, slowFrom = 0;
#pragma GCC unroll 8
    for (int d = 0; d < 8; ++d) {
        const uint64_t ray = otherRays[d];
        const uint64_t bits = ray & occupied;
        uint64_t seen = ray;
        if (bits) {
            const int first = NearestOnRay(bits, d);
            // Up to the first man, from the bits: a rising ray's below it, a falling one's above.
            const uint64_t man = uint64_t(1) << first;
            seen = ray & ((d & 1) ? man ^ (man - 1) : uint64_t(0) - man);
            const uint64_t mine = bits & checkers[d >= 4];
            if (mine) {
                if (mine & man) slowFrom |= ray;
                else if ((mine >> NearestOnRay(bits & ~man, d)) & 1) slowFrom |= man;
            }
        }
        (d < 4 ? orthogonal : diagonal) |= seen;
    }

    // A pawn of the mover checks from a square diagonally in front of the king
    // as seen from the pawn's side.
    const uint64_t pawn = kPawnCheckSquares[White ? 0 : 1][other];

    s.m_nOccupied = occupied;
    s.m_nWhiteMen = m.white;
    s.m_nWhitePawns = White ? m.white & m.pawnBit : 0;
    s.m_nPinned = pinned;
    s.m_nSlowFrom = slowFrom;
    for (uint64_t& c : s.m_aChecks) c = 0;
    s.m_aChecks[SummaryCheckIndex(PAWN)] = pawn;
    s.m_aChecks[SummaryCheckIndex(KNIGHT)] = kKnightSquares[other];
    s.m_aChecks[SummaryCheckIndex(BISHOP)] = diagonal;
    s.m_aChecks[SummaryCheckIndex(ROOK)] = orthogonal;
    s.m_aChecks[SummaryCheckIndex(QUEEN)] = orthogonal | diagonal;
    s.m_nSide = White ? WHITE : BLACK;
}

} // namespace

void SummarizeMoves(TMoveSummary& summary, const TChessboard& node, bool white) {
    if (white) Summarize<true>(summary, node);
    else Summarize<false>(summary, node);
}
