#include "search/defence/ordering/defence_ordering_tests.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/officer_counts.h"
#include "chess/predicates/kings/step_stopping.h"
#include "chess/queries/covering_finders.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "chess/queries/white_attack_analysis.h"

#include "search/probes/reply_ordering_tests.h"

using board_geometry::Abs;
using board_geometry::FirstPieceOnRay;
using board_geometry::LineIsClear;
using board_geometry::Sign;

namespace {

constexpr int kDiagonalRaysUpFirst[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int kStraightRays[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

// The white line piece on `from` may move along its line onto `to`.
bool FreeToMove(const TChessboard& b, int from, int to) {
    return !MoveExposesWhiteKing(b, FileOf(from), RankOf(from), FileOf(to), RankOf(to));
}

bool BlackGuards(const TChessboard& b, int f, int r) {
    return IsSquareAttackedByBlack2(b, f, r) != 0;
}

// The pawn on the second rank faces a white piece on its promotion square.
uint8_t PromotionSquareBlocked(TChessboard& b, int file, int rank, bool counting) {
    if (!counting) return 0;
    const int bk = b.BlackKingSquare(), p = SquareOf(file, 0), own = SquareOf(file, rank);
    const bool blackHolds =
        (KingDistance(bk, p) == 1 && !IsAttackedByWhite(b, file, 0)) || BlackGuards(b, file, 0);
    const bool ownSafe =
        KingDistance(bk, own) == 1 || BlackGuards(b, file, rank) || !IsAttackedByWhite(b, file, rank);
    if (!blackHolds || !ownSafe || IsAttackedByWhite(b, file, 0)) return 0;
    TMove moves[256];
    const uint8_t n = FindWhiteMovesAttackingSquare(b, file, 0, moves);
    for (uint8_t i = 0; i < n; ++i)
        if (moves[i].from != p) return 0;
    return 255;
}

} // namespace

namespace {

bool ScoreBelow(const TMove& x, const TMove& y) { return x.SignedScore() < y.SignedScore(); }

// The sort works on a copy of the list with the scores beside it, one byte
// each, so that a partition and a short run read sixteen scores at a load.
// Past the list the scores read 127, the highest: a short run may read the
// lanes after its end, which hold the runs after it, already in their final
// order, or that padding; neither moves a lane of the run (see SortShortRun).
constexpr int kSortRoom = 256;
constexpr int kSortPadding = 64;
// The padding's byte: as a move's fourth byte it scores 127.
constexpr uint8_t kPaddingByte = 0x7F;
struct TSortWork {
    alignas(16) TMove move[kSortRoom + kSortPadding];
    alignas(16) int8_t score[kSortRoom + kSortPadding];
};

void SwapEntries(TSortWork& w, int a, int b) {
    std::swap(w.move[a], w.move[b]);
    std::swap(w.score[a], w.score[b]);
}

// The scores of the sixteen moves from `moves` (the fourth byte, signed).
#if defined(__SSE2__)
__m128i LoadScores(const TMove* moves) {
    const __m128i* p = reinterpret_cast<const __m128i*>(moves);
    const __m128i a = _mm_srai_epi32(_mm_loadu_si128(p), 24), b = _mm_srai_epi32(_mm_loadu_si128(p + 1), 24);
    const __m128i c = _mm_srai_epi32(_mm_loadu_si128(p + 2), 24), d = _mm_srai_epi32(_mm_loadu_si128(p + 3), 24);
    return _mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
}

// Row r: all ones in the lanes i with i + r >= 16, where the lane r places
// further on, counted round the end, stands before i.
struct TWrappedLanes {
    alignas(16) uint8_t row[16][16];
};
constexpr TWrappedLanes BuildWrappedLanes() {
    TWrappedLanes t{};
    for (int r = 0; r < 16; ++r)
        for (int i = 16 - r; i < 16; ++i) t.row[r][i] = 0xFF;
    return t;
}
constexpr TWrappedLanes kWrappedLanes = BuildWrappedLanes();

// For each lane i: whether the lane j = (i + R) mod 16 precedes it, a lower
// score or the same score at a lower lane (all ones or none).
template <int R> __m128i PrecedingLane(__m128i s) {
    const __m128i other = _mm_or_si128(_mm_srli_si128(s, R), _mm_slli_si128(s, 16 - R));
    const __m128i wrapped = _mm_load_si128(reinterpret_cast<const __m128i*>(kWrappedLanes.row[R]));
    return _mm_or_si128(_mm_cmpgt_epi8(s, other), _mm_and_si128(_mm_cmpeq_epi8(s, other), wrapped));
}

// Of two lanes one precedes the other: the answer for lane j about lane
// j - R is the negation of the answer for lane j - R about j. Each of the
// rotations 1 to 7 thus counts for two, the 8th for its own: the count of
// lane i is 7 - p8 + the sum over R of (pR at lane i - R) - pR, the answers
// read as 0 and -1.
template <int R> __m128i PairTerms(__m128i s) {
    const __m128i p = PrecedingLane<R>(s);
    const __m128i back = _mm_or_si128(_mm_slli_si128(p, R), _mm_srli_si128(p, 16 - R));
    return _mm_sub_epi8(back, p);
}

template <size_t... R> __m128i CountPrecedingLanes(__m128i s, std::index_sequence<R...>) {
    __m128i before = _mm_sub_epi8(_mm_set1_epi8(7), PrecedingLane<8>(s));
    ((before = _mm_add_epi8(before, PairTerms<int(R) + 1>(s))), ...);
    return before;
}

// The same count over the low eight lanes (a run of eight or fewer moves),
// rotated within the low word: half the rotations of sixteen lanes (lane i
// of row R of the wrapped lanes, i + R >= 8, is its byte 8 + i). The
// high lanes are left to chance; only the low ones are read.
template <int R> __m128i RotateLowLanes(__m128i v) {
    return _mm_or_si128(_mm_srli_epi64(v, 8 * R), _mm_slli_epi64(v, 64 - 8 * R));
}
template <int R> __m128i PrecedingLowLane(__m128i s) {
    const __m128i other = RotateLowLanes<R>(s);
    const __m128i wrapped = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kWrappedLanes.row[R] + 8));
    return _mm_or_si128(_mm_cmpgt_epi8(s, other), _mm_and_si128(_mm_cmpeq_epi8(s, other), wrapped));
}
template <int R> __m128i LowPairTerms(__m128i s) {
    const __m128i p = PrecedingLowLane<R>(s);
    return _mm_sub_epi8(RotateLowLanes<8 - R>(p), p);
}
__m128i CountPrecedingLowLanes(__m128i s) {
    __m128i before = _mm_sub_epi8(_mm_set1_epi8(3), PrecedingLowLane<4>(s));
    before = _mm_add_epi8(before, LowPairTerms<1>(s));
    before = _mm_add_epi8(before, LowPairTerms<2>(s));
    return _mm_add_epi8(before, LowPairTerms<3>(s));
}
#endif

// Sixteen or fewer moves by score, equal scores kept in their order: each of
// the sixteen lanes from `first` goes to the place given by the lanes that
// precede it, with no branch on the scores or the count. The lanes past the
// run score no less than any of its moves and stand in order already (the
// runs after it are done, and the padding scores the highest), so each keeps
// its own place: all sixteen are written back.
void SortShortRun(TSortWork& w, int first) {
    alignas(16) uint8_t place[16];
#if defined(__SSE2__)
    _mm_store_si128(reinterpret_cast<__m128i*>(place),
                    CountPrecedingLanes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w.score + first)),
                                        std::make_index_sequence<7>{}));
#else
    const int8_t* s = w.score + first;
    for (int i = 0; i < 16; ++i) {
        int n = 0;
        for (int j = 0; j < 16; ++j)
            n += s[j] < s[i] || (s[j] == s[i] && j < i);
        place[i] = uint8_t(n);
    }
#endif
    // The places are read eight at a time from two words, not byte by byte.
    uint64_t places[2];
    std::memcpy(places, place, sizeof(places));
    alignas(16) TMove sorted[16];
    const TMove* from = w.move + first;
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < 8; ++i)
            sorted[(places[half] >> (8 * i)) & 0xFF] = from[8 * half + i];
    std::memcpy(w.move + first, sorted, sizeof(sorted));
#if defined(__SSE2__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w.score + first), LoadScores(sorted));
#else
    for (int i = 0; i < 16; ++i)
        w.score[first + i] = sorted[i].SignedScore();
#endif
}

// A run of eight or fewer moves: SortShortRun over eight lanes, whose
// lanes past the run keep their places as the sixteen do.
void SortLowRun(TSortWork& w, int first) {
#if defined(__SSE2__)
    alignas(16) uint8_t place[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(place),
                    CountPrecedingLowLanes(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(w.score + first))));
    uint64_t places;
    std::memcpy(&places, place, sizeof(places));
    alignas(16) TMove sorted[8];
    const TMove* from = w.move + first;
    for (int i = 0; i < 8; ++i)
        sorted[(places >> (8 * i)) & 0xFF] = from[i];
    std::memcpy(w.move + first, sorted, sizeof(sorted));
    const __m128i* p = reinterpret_cast<const __m128i*>(sorted);
    const __m128i a = _mm_srai_epi32(_mm_load_si128(p), 24), b = _mm_srai_epi32(_mm_load_si128(p + 1), 24);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(w.score + first),
                     _mm_packs_epi16(_mm_packs_epi32(a, b), _mm_setzero_si128()));
#else
    SortShortRun(w, first);
#endif
}

// The median of the scores at a, b and c swapped onto `first`.
void MoveMedianToFirst(TSortWork& w, int first, int a, int b, int c) {
    const int8_t* s = w.score;
    int median;
    if (s[a] < s[b]) median = s[b] < s[c] ? b : s[a] < s[c] ? c : a;
    else median = s[a] < s[c] ? a : s[b] < s[c] ? c : b;
    SwapEntries(w, first, median);
}

// The partition of [first + 1, last) around the score on `first`, as the
// library's unguarded partition swaps it; returns the cut. Up to 64 moves the
// stops of both scans are read from bit masks of the scores: the left scan
// stops at the next score no lower than the pivot, the right one at the next
// no higher; a swap leaves a stop for each scan where the other one stood.
int PartitionAroundFirst(TSortWork& w, int first, int last) {
    const int8_t pivot = w.score[first];
    const int base = first + 1, m = last - base;
    if (m <= 64) {
        uint64_t below = 0, above = 0;
#if defined(__SSE2__)
        const __m128i p = _mm_set1_epi8(pivot);
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w.score + base + 16 * k));
            below |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpgt_epi8(p, v)))) << (16 * k);
            above |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpgt_epi8(v, p)))) << (16 * k);
        }
#else
        for (int i = 0; i < 64; ++i) {
            below |= uint64_t(w.score[base + i] < pivot) << i;
            above |= uint64_t(w.score[base + i] > pivot) << i;
        }
#endif
        const uint64_t inRange = m == 64 ? ~uint64_t(0) : (uint64_t(1) << m) - 1;
        uint64_t leftStops = ~below & inRange, rightStops = ~above & inRange;
        // The scans swap the i-th left stop with the i-th right stop, from the
        // outside in, while the left one lies lower: a swapped pair leaves each
        // scan a stop where the other stood, which only ends the last step, so
        // the pairs are read from the masks as they were and the cut is the
        // next left stop or, nearer, the last right stop swapped.
        int x = std::countr_zero(leftStops), y = 63 - std::countl_zero(rightStops);
        if (!(x < y)) return base + x;
        int lastRight;
        do {
            SwapEntries(w, base + x, base + y);
            lastRight = y;
            leftStops &= leftStops - 1;
            rightStops ^= uint64_t(1) << y;
            x = std::countr_zero(leftStops);
            y = 63 - std::countl_zero(rightStops);
        } while (x < y);
        return base + (x < lastRight ? x : lastRight);
    }
    int i = base, j = last;
    for (;;) {
        while (w.score[i] < pivot)
            ++i;
        --j;
        while (pivot < w.score[j])
            --j;
        if (!(i < j)) return i;
        SwapEntries(w, i, j);
        ++i;
    }
}

// The partitions of the library's introsort step for step (pivot, cut and
// the heap sort once the depth runs out), so that equal scores end where
// std::sort leaves them; the runs of sixteen or fewer it leaves to its final
// insertion sort get their stable order at once.
void SortRunByScore(TSortWork& w, int first, int last, int depth) {
    while (last - first > 16) {
        if (depth == 0) {
            std::partial_sort(w.move + first, w.move + last, w.move + last, ScoreBelow);
            for (int i = first; i < last; ++i)
                w.score[i] = w.move[i].SignedScore();
            return;
        }
        --depth;
        MoveMedianToFirst(w, first, first + 1, first + (last - first) / 2, last - 1);
        const int cut = PartitionAroundFirst(w, first, last);
        SortRunByScore(w, cut, last, depth);
        last = cut;
    }
    // A run of one move stands in its place; most runs left by a partition
    // fill half the lanes or less.
    if (last - first <= 1) return;
    if (last - first <= 8)
        SortLowRun(w, first);
    else
        SortShortRun(w, first);
}

} // namespace

// The order is std::sort's under the signed score, equal scores included:
// the search tree depends on it. The partitions leave every move of a run no
// higher than any move of the runs after it, and an insertion sort moves a
// move only past higher ones, so the library's final pass over the whole list
// gives the stable order of each run in place.
void SortMovesByScore(TMove* begin, TMove* end) {
    const long n = end - begin;
    if (n <= 1) return;
    if (n > kSortRoom) {
        std::sort(begin, end, ScoreBelow);
        return;
    }
    TSortWork w;
    std::memcpy(w.move, begin, sizeof(TMove) * size_t(n));
    // The moves past the list: a short run carries them along, and its
    // scores are read back from them.
    std::memset(w.move + n, kPaddingByte, sizeof(TMove) * 16);
#if defined(__SSE2__)
    for (int k = 0; k < n; k += 16)
        _mm_store_si128(reinterpret_cast<__m128i*>(w.score + k), LoadScores(w.move + k));
#else
    for (int k = 0; k < n; ++k)
        w.score[k] = w.move[k].SignedScore();
#endif
    std::memset(w.score + n, kPaddingByte, kSortPadding);
    SortRunByScore(w, 0, int(n), 2 * (std::bit_width(static_cast<unsigned long>(n)) - 1));
    std::memcpy(begin, w.move, sizeof(TMove) * size_t(n));
}

uint8_t FindReachingSquareWithout(TChessboard& node, int file, int rank, uint8_t& out, int emptied) {
    uint8_t& square = node.m_aBoard[emptied];
    const uint8_t code = square;
    square = EMPTY;
    const uint8_t found = FindBlackPieceCoveringSquare(node, file, rank, out);
    square = code;
    return found;
}

uint8_t FindUncoveredWhiteAttacks(TChessboard& node, int vacated, uint8_t* targets, uint8_t* attackers) {
    const uint8_t* a = node.m_aBoard;
    const uint8_t* n = node.m_aPieceCounts;
    if (a[vacated] || n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] == 0) return 0;
    const int vf = FileOf(vacated), vr = RankOf(vacated);
    int candidates[16];
    int count = 0;
    auto add = [&](int s) {
        if (s < 0 || !FreeToMove(node, s, vacated)) return;
        for (int i = 0; i < count; ++i)
            if (candidates[i] == s) return;
        candidates[count++] = s;
    };
    if (node.m_bSlotsComplete) {
        const uint8_t* slot = node.m_aWhitePieceSquares;
        // A piece whose line to the vacated square is blocked uncovers
        // nothing: the slots give the same candidates as the ray walk below.
        auto sees = [&](int s, bool straight) {
            if (s > 63 || s == vacated) return false;
            const bool line = straight ? board_geometry::OnSameRankOrFile(s, vacated)
                                       : board_geometry::OnSameDiagonal(s, vacated);
            return line && LineIsClear(a, s, vacated);
        };
        if (n[CNT_WQ] && sees(slot[SLOT_Q], true)) add(slot[SLOT_Q]);
        for (int i = 0; i < n[CNT_WR] && i < 2; ++i)
            if (sees(slot[SLOT_R0 + i], true)) add(slot[SLOT_R0 + i]);
        if (n[CNT_WQ] && sees(slot[SLOT_Q], false)) add(slot[SLOT_Q]);
        for (int i = 0; i < n[CNT_WB] && i < 2; ++i)
            if (sees(slot[SLOT_B0 + i], false)) add(slot[SLOT_B0 + i]);
    } else {
        for (const auto& d : kStraightRays) {
            const int s = FirstPieceOnRay(a, vacated, d[0], d[1]);
            if (s >= 0 && IsWhiteRookOrQueen(a[s])) add(s);
        }
        for (const auto& d : kDiagonalRaysUpFirst) {
            const int s = FirstPieceOnRay(a, vacated, d[0], d[1]);
            if (s >= 0 && IsWhiteBishopOrQueen(a[s])) add(s);
        }
    }
    const bool rooksOnly = (node.m_nHeuristics & SH_SWEEPINGWHITEROOK) != 0;
    const int bk = node.BlackKingSquare();
    uint8_t found = 0;
    for (int i = 0; i < count; ++i) {
        const int s = candidates[i];
        if (rooksOnly && a[s] != WR) continue;
        const int t = FirstPieceOnRay(a, vacated, Sign(vf - FileOf(s)), Sign(vr - RankOf(s)));
        if (t < 0 || !IsBlackPiece(a[t]) || IsBlackPawnCode(a[t])) continue;
        uint8_t capturer;
        const bool counts =
            PieceValue(a[s]) < PieceValue(a[t]) ||
            (!FindBlackCapturer(node, FileOf(t), RankOf(t), capturer) && KingDistance(bk, t) > 1);
        if (!counts) continue;
        targets[found] = uint8_t(t);
        attackers[found] = uint8_t(s);
        ++found;
    }
    return found;
}

uint8_t ListKnightChecksOnWhiteKing(const TChessboard& node, int file, int rank, TMove* out) {
    const int wkf = node.m_chWhiteKingFile, wkr = node.m_chWhiteKingRank;
    const int d = Abs(file - wkf) + Abs(rank - wkr);
    if (d % 2 != 0 || d > 6) return 0;
    static constexpr int kJumps[8][2] = {{-1, -2}, {-1, 2}, {-2, -1}, {-2, 1},
                                         {1, -2},  {1, 2},  {2, -1},  {2, 1}};
    uint8_t n = 0;
    for (const auto& j : kJumps) {
        const int f = file + j[0], r = rank + j[1];
        if (!OnBoard(f, r) || IsBlackPiece(node.At(f, r))) continue;
        if (Abs(f - wkf) * Abs(r - wkr) == 2) out[n++] = MakeMove4(SquareOf(file, rank), SquareOf(f, r));
    }
    return n;
}

uint8_t IsSquareSafeForBlack(TChessboard& node, int file, int rank) {
    const int square = SquareOf(file, rank), bk = node.BlackKingSquare(), wk = node.WhiteKingSquare();
    uint8_t result = 1;
    if (node.WhiteToMove()) {
        if (KingDistance(wk, square) == 1) {
            TLiftedPiece king(node, wk);
            if (!IsSquareAttackedByBlack(node, file, rank)) return 0;
        }
        if (CanWhitePawnCaptureOnSquare(node, file, rank)) return 0;
        uint8_t attacker = 0;
        if (FindWhiteAttackerExceptKing(node, file, rank, attacker) && attacker < 64) {
            if (!IsBlackPawnCode(node.m_aBoard[square]) || WhiteOfficers(node) != 1) return 0;
            bool guarded = false;
            if (rank < 6 && node.m_aPieceCounts[CNT_BP])
                for (int side = -1; side <= 1 && !guarded; side += 2) {
                    const int f = file + side;
                    guarded = OnBoard(f, rank + 1) && IsBlackPawnCode(node.At(f, rank + 1)) &&
                              !MoveExposesBlackKing(node, f, rank + 1, file, rank);
                }
            uint8_t takers[kMaxMenPerSide + 1];
            if (guarded ||
                (KingDistance(bk, square) == 1 && FindPiecesReachingSquare(node, file, rank, takers) <= 1) ||
                !MoveKeepsPromotionGuard(node, attacker, square))
                result = 255;
            else
                return 0;
        }
    } else if (rank > 0) {
        for (int side = -1; side <= 1; side += 2) {
            const int f = file + side;
            if (f < 0 || f > 7 || !IsWhitePiece(node.At(f, rank - 1))) continue;
            if (rank != 1 && !IsSquareSafeForBlack(node, f, rank - 1)) continue;
            TLiftedPiece pawn(node, square);
            if (!IsSquareAttackedByWhite(node, f, rank - 1)) return 1;
        }
    }
    const bool counting = IsWhiteMaterialWeak(node);
    for (int r = rank - 1; r >= 0; --r) {
        const uint8_t code = node.At(file, r);
        if (IsWhitePiece(code))
            return rank == 1 && r == 0 ? PromotionSquareBlocked(node, file, rank, counting) : 0;
        if (IsBlackPawnCode(code)) return 0;
        uint8_t found[kMaxMenPerSide + 1];
        const int w = counting ? FindPiecesReachingSquare(node, file, r, found)
                               : CanWhiteCaptureOnSquare(node, file, r, found[0]);
        if (w) {
            if (!counting) return 0;
            if (!BlackGuards(node, file, r) && !(KingDistance(bk, SquareOf(file, r)) == 1 && w == 1 &&
                                                 KingDistance(wk, SquareOf(file, r)) > w))
                return 0;
            result = 255;
        }
        if (KingDistance(wk, SquareOf(file, r)) == 1 && !IsSquareAttackedByBlack(node, file, r)) return 0;
    }
    return result;
}

bool HasSafeWhiteQueenMove(TChessboard& node, int queen) {
    const int qf = FileOf(queen), qr = RankOf(queen), bk = node.BlackKingSquare();
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            if (df == 0 && dr == 0) continue;
            if (MoveExposesWhiteKing(node, qf, qr, qf + df, qr + dr)) continue;
            for (int f = qf + df, r = qr + dr; OnBoard(f, r); f += df, r += dr) {
                const uint8_t code = node.At(f, r);
                if (code == BQ) return true;
                if (IsWhitePiece(code)) break;
                bool safe;
                {
                    // Off its square the queen shields no black line through it.
                    TLiftedPiece lifted(node, queen);
                    uint8_t capturer;
                    // The queen that would stand there is no defender of the
                    // square; one other white attacker (a piece behind her on
                    // the line among them) keeps the black king off it.
                    safe = !FindBlackCapturer(node, f, r, capturer) &&
                           (KingDistance(bk, SquareOf(f, r)) > 1 || CountWhiteAttackersOfSquare(node, f, r, 1) > 0);
                }
                if (safe) return true;
                if (code) break;
            }
        }
    return false;
}

bool IsFileOpenAhead(const TChessboard& node, int file, int rank) {
    for (int r = rank + 1; r <= 6; ++r)
        for (int f = file - 1; f <= file + 1; ++f) {
            if (f < 0 || f > 7) continue;
            const uint8_t code = node.At(f, r);
            if (code == WK || code == WP || IsBlackPawnCode(code)) return true;
        }
    return false;
}

uint8_t ListWhitePiecesMovingToSquare(const TChessboard& node, int file, int rank, TSquarePair* out) {
    const uint8_t* a = node.m_aBoard;
    const uint8_t* n = node.m_aPieceCounts;
    const int target = SquareOf(file, rank);
    uint8_t count = 0;
    auto add = [&](int s) {
        if (FreeToMove(node, s, target)) out[count++] = TSquarePair{uint8_t(FileOf(s)), uint8_t(RankOf(s))};
    };
    if (rank >= 2) {
        if (a[target - 8] == WP)
            add(target - 8);
        else if (!a[target - 8] && rank == 3 && a[target - 16] == WP)
            add(target - 16);
    }
    auto jump = [&](int s) { return Abs(FileOf(s) - file) * Abs(RankOf(s) - rank) == 2; };
    if (node.m_bSlotsComplete) {
        const uint8_t* slot = node.m_aWhitePieceSquares;
        for (int i = 0; i < n[CNT_WN] && i < 2; ++i)
            if (slot[SLOT_N0 + i] < 64 && a[slot[SLOT_N0 + i]] == WN && jump(slot[SLOT_N0 + i]))
                add(slot[SLOT_N0 + i]);
        auto sees = [&](int s, bool straight, bool diagonal) {
            if (s > 63 || s == target) return false;
            const bool line = (straight && board_geometry::OnSameRankOrFile(s, target)) ||
                              (diagonal && board_geometry::OnSameDiagonal(s, target));
            return line && LineIsClear(a, s, target);
        };
        if (n[CNT_WQ] && sees(slot[SLOT_Q], true, true)) add(slot[SLOT_Q]);
        for (int i = 0; i < n[CNT_WR] && i < 2; ++i)
            if (sees(slot[SLOT_R0 + i], true, false)) add(slot[SLOT_R0 + i]);
        for (int i = 0; i < n[CNT_WB] && i < 2; ++i)
            if (sees(slot[SLOT_B0 + i], false, true)) add(slot[SLOT_B0 + i]);
        return count;
    }
    const int8_t* jumps = KnightJumps(target);
    for (int k = 0; k < KnightJumpCount(target); ++k)
        if (a[target + jumps[k]] == WN) add(target + jumps[k]);
    for (const auto& d : kDiagonalRaysUpFirst) {
        const int s = FirstPieceOnRay(a, target, d[0], d[1]);
        if (s >= 0 && IsWhiteBishopOrQueen(a[s])) add(s);
    }
    for (const auto& d : kStraightRays) {
        const int s = FirstPieceOnRay(a, target, d[0], d[1]);
        if (s >= 0 && IsWhiteRookOrQueen(a[s])) add(s);
    }
    return count;
}
