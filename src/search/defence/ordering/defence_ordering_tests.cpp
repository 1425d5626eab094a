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

// Sixteen moves or fewer by score, equal scores kept in their order: each
// move goes to the place given by the moves that precede it (a lower score,
// or the same score earlier in the list), with no branch on the scores.
#if defined(__SSE2__)
// Row j: all ones in the lanes after j (the moves that move j precedes on an equal score).
struct TLaterLanes {
    alignas(16) uint8_t row[16][16];
};
constexpr TLaterLanes BuildLaterLanes() {
    TLaterLanes t{};
    for (int j = 0; j < 16; ++j)
        for (int i = j + 1; i < 16; ++i) t.row[j][i] = 0xFF;
    return t;
}
constexpr TLaterLanes kLaterLanes = BuildLaterLanes();
#endif

void SortShortRunByScore(TMove* moves, int count) {
    alignas(16) int8_t score[16] = {};
    alignas(16) uint8_t place[16];
    for (int i = 0; i < count; ++i)
        score[i] = moves[i].SignedScore();
#if defined(__SSE2__)
    const __m128i scores = _mm_load_si128(reinterpret_cast<const __m128i*>(score));
    __m128i before = _mm_setzero_si128();
    for (int j = 0; j < count; ++j) {
        const __m128i sj = _mm_set1_epi8(score[j]);
        const __m128i later = _mm_load_si128(reinterpret_cast<const __m128i*>(kLaterLanes.row[j]));
        const __m128i precedes = _mm_or_si128(_mm_cmpgt_epi8(scores, sj), _mm_and_si128(_mm_cmpeq_epi8(scores, sj), later));
        before = _mm_sub_epi8(before, precedes);
    }
    _mm_store_si128(reinterpret_cast<__m128i*>(place), before);
#else
    for (int i = 0; i < count; ++i) {
        int n = 0;
        for (int j = 0; j < count; ++j)
            n += score[j] < score[i] || (score[j] == score[i] && j < i);
        place[i] = uint8_t(n);
    }
#endif
    TMove sorted[16];
    for (int i = 0; i < count; ++i)
        sorted[place[i]] = moves[i];
    std::memcpy(moves, sorted, sizeof(TMove) * size_t(count));
}

// The median of a, b and c swapped onto `result`.
void MoveMedianOfThree(TMove* result, TMove* a, TMove* b, TMove* c) {
    if (ScoreBelow(*a, *b)) {
        if (ScoreBelow(*b, *c)) std::swap(*result, *b);
        else if (ScoreBelow(*a, *c)) std::swap(*result, *c);
        else std::swap(*result, *a);
    } else if (ScoreBelow(*a, *c)) std::swap(*result, *a);
    else if (ScoreBelow(*b, *c)) std::swap(*result, *c);
    else std::swap(*result, *b);
}

// Around the pivot's score: on return every move before the cut scores no
// more than the pivot and every move from it no less.
TMove* PartitionAroundPivot(TMove* first, TMove* last, const TMove* pivot) {
    for (;;) {
        while (ScoreBelow(*first, *pivot))
            ++first;
        --last;
        while (ScoreBelow(*pivot, *last))
            --last;
        if (!(first < last)) return first;
        std::swap(*first, *last);
        ++first;
    }
}

// The partitions of the library's introsort step for step (pivot, cut and
// the heap sort once the depth runs out), so that equal scores end where
// std::sort leaves them; the runs of sixteen or fewer it leaves to its final
// insertion sort get their stable order at once.
void SortRunByScore(TMove* first, TMove* last, int depth) {
    while (last - first > 16) {
        if (depth == 0) {
            std::partial_sort(first, last, last, ScoreBelow);
            return;
        }
        --depth;
        TMove* mid = first + (last - first) / 2;
        MoveMedianOfThree(first, first + 1, mid, last - 1);
        TMove* cut = PartitionAroundPivot(first + 1, last, first);
        SortRunByScore(cut, last, depth);
        last = cut;
    }
    SortShortRunByScore(first, int(last - first));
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
    SortRunByScore(begin, end, 2 * (std::bit_width(static_cast<unsigned long>(n)) - 1));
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
