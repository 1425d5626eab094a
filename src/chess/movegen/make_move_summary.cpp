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

// The nearest square of a ray's bits (odd directions step to higher squares).
inline int Nearest(uint64_t bits, int d) { return (d & 1) ? std::countr_zero(bits) : 63 ^ std::countl_zero(bits); }

inline bool Matches(uint8_t code, uint8_t mask) { return (code & mask) == mask; }

// The black men's sets of a summary of White's moves, as the black attack
// test reads the board: the king's squares (its own included), the squares a
// pawn (marked as blocked or not) below the last rank takes on, the knights'
// jumps while the counts hold a knight, and the line pieces while the counts
// hold one of the line's kinds.
// `diagonal` and `orthogonal` receive the black line pieces of each line's
// kind as the board holds them, whatever the counts say.
void SummarizeBlackAttackers(TMoveSummary& s, const TChessboard& b, int blackKing, uint64_t& diagonal,
                             uint64_t& orthogonal) {
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    uint64_t pawns = 0, knights = 0;
    diagonal = orthogonal = 0;
#if defined(__SSE2__)
    const __m128i pawnBits = _mm_set1_epi8(char(BP)), diagonalBits = _mm_set1_epi8(char(0x84)),
                  orthogonalBits = _mm_set1_epi8(char(0x88)), knight = _mm_set1_epi8(char(BN));
    auto matching = [](__m128i v, __m128i bits) {
        return uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, bits), bits))));
    };
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * i));
        pawns |= matching(v, pawnBits) << (16 * i);
        diagonal |= matching(v, diagonalBits) << (16 * i);
        orthogonal |= matching(v, orthogonalBits) << (16 * i);
        knights |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, knight)))) << (16 * i);
    }
#else
    for (int q = 0; q < 64; ++q) {
        pawns |= uint64_t(Matches(a[q], BP)) << q;
        diagonal |= uint64_t(Matches(a[q], 0x84)) << q;
        orthogonal |= uint64_t(Matches(a[q], 0x88)) << q;
        knights |= uint64_t(a[q] == BN) << q;
    }
#endif
    constexpr uint64_t kFileA = 0x0101010101010101ull, kFileH = kFileA << 7, kRank8 = 0xFFull << 56;
    pawns &= ~kRank8;
    uint64_t near = board_geometry::kStepMasks.kingZone[blackKing];
    near |= ((pawns & ~kFileH) >> 7) | ((pawns & ~kFileA) >> 9);
    if (n[CNT_BN])
        for (; knights; knights &= knights - 1) near |= kKnightSquares[std::countr_zero(knights)];
    s.m_nBlackNear = near;
    s.m_nBlackDiagonal = n[CNT_BQ] + n[CNT_BB] != 0 ? diagonal : 0;
    s.m_nBlackOrthogonal = n[CNT_BQ] + n[CNT_BR] != 0 ? orthogonal : 0;
}

template <bool White> void Summarize(TMoveSummary& s, const TChessboard& b) {
    std::memcpy(s.m_aBoard, b.m_aBoard, 64);
    std::memcpy(&s.m_nKings, &b.m_chWhiteKingFile, 4);
    s.m_nSide = 0;
    const int ownFile = White ? b.m_chWhiteKingFile : b.m_chBlackKingFile;
    const int ownRank = White ? b.m_chWhiteKingRank : b.m_chBlackKingRank;
    const int otherFile = White ? b.m_chBlackKingFile : b.m_chWhiteKingFile;
    const int otherRank = White ? b.m_chBlackKingRank : b.m_chWhiteKingRank;
    if (!OnBoard(ownFile, ownRank) || !OnBoard(otherFile, otherRank)) return;
    // Line pieces of the mover (they check) and of the other side (they pin).
    constexpr uint8_t kOwnOrth = White ? 0x48 : 0x88, kOwnDiag = White ? 0x44 : 0x84;
    constexpr uint8_t kOtherOrth = White ? 0x88 : 0x48, kOtherDiag = White ? 0x84 : 0x44;
    const uint8_t* a = b.m_aBoard;
    const uint64_t occupied = board_geometry::OccupiedSquares(a);
    const int own = ownRank * 8 + ownFile, other = otherRank * 8 + otherFile;
    // For White's moves the black sets come first: a ray from the white king
    // with no black line piece of its kind on it pins nothing.
    uint64_t pinners[2] = {~uint64_t(0), ~uint64_t(0)}; // along ranks and files, along diagonals
    s.m_nBlackNear = s.m_nBlackDiagonal = s.m_nBlackOrthogonal = 0;
    if constexpr (White) SummarizeBlackAttackers(s, b, other, pinners[1], pinners[0]);

    // A man can expose its king only as the first man of a ray from the king
    // with an enemy line piece of the ray's kind right behind it; a ray whose
    // first man is such a piece attacks the king already, and all of it counts.
    // For White's moves a line with no black line piece of its kind pins
    // nothing: its four rays are not walked.
    using board_geometry::kLineMasks;
    const bool orthogonalPinners = (kLineMasks.orthogonal[own] & pinners[0]) != 0;
    const bool diagonalPinners = (kLineMasks.diagonal[own] & pinners[1]) != 0;
    uint64_t pinned = 0;
    for (int d = 0; d < 8; ++d) {
        if (!(d < 4 ? orthogonalPinners : diagonalPinners)) continue;
        const uint64_t bits = kRayMasks.ray[own][d] & occupied;
        if (!(bits & pinners[d >= 4])) continue;
        const uint8_t mask = d < 4 ? kOtherOrth : kOtherDiag;
        const int first = Nearest(bits, d);
        if (Matches(a[first], mask)) {
            pinned |= kRayMasks.ray[own][d];
            continue;
        }
        const uint64_t rest = bits & ~(uint64_t(1) << first);
        if (rest && Matches(a[Nearest(rest, d)], mask)) pinned |= uint64_t(1) << first;
    }

    // From the other king: the squares a line piece checks from (each ray up
    // to its first man), the first men whose move may uncover a check (those
    // with a line piece of the mover's of the ray's kind right behind them),
    // and a whole ray whose first man is such a line piece, which attacks the
    // king already and may move along the ray. Any other first man leaves the
    // ray (a man of another kind cannot move along it, or stays its first man)
    // and opens it only to squares no man of the mover's then strikes from:
    // the summary's squares of check still answer for its move.
    uint64_t orthogonal = 0, diagonal = 0, slowFrom = 0;
    for (int d = 0; d < 8; ++d) {
        const uint64_t ray = kRayMasks.ray[other][d];
        const uint64_t bits = ray & occupied;
        uint64_t seen = ray;
        if (bits) {
            const int first = Nearest(bits, d);
            // Up to the first man, from the bits: a rising ray's below it, a falling one's above.
            const uint64_t man = uint64_t(1) << first;
            seen = ray & ((d & 1) ? man ^ (man - 1) : uint64_t(0) - man);
            const uint8_t own = d < 4 ? kOwnOrth : kOwnDiag;
            if (Matches(a[first], own)) {
                slowFrom |= ray;
            } else {
                const uint64_t behind = bits & ~man;
                if (behind && Matches(a[Nearest(behind, d)], own)) slowFrom |= man;
            }
        }
        (d < 4 ? orthogonal : diagonal) |= seen;
    }

    // A pawn of the mover checks from a square diagonally in front of the king
    // as seen from the pawn's side.
    const uint64_t pawn = kPawnCheckSquares[White ? 0 : 1][other];

    s.m_nOccupied = occupied;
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
