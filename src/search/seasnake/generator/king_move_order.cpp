#include "search/seasnake/generator/king_move_order.h"

#include <algorithm>
#include <cstdlib>

#include "chess/board/position_cache.h"
#include "chess/board/search_data.h"
#include "chess/board/square_lists.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/black_checking_moves.h"
#include "chess/predicates/kings/king_route.h"
#include "problems/problem.h"
#include "search/heuristics/kings/sea_snake_squares.h"
#include "search/seasnake/generator/pendulum_approach.h"
#include "search/seasnake/king_trap.h"

namespace {

constexpr uint16_t F112_RELEASE_TRACKING = 0x1000;

// A square byte read as file and rank: "none" (255) is file 7, rank -1.
int SquareFile(uint8_t s) { return s & 7; }
int SquareRank(uint8_t s) { return int8_t(s) >> 3; }
int Distance(uint8_t a, uint8_t b) {
    return std::max(std::abs(SquareFile(a) - SquareFile(b)), std::abs(SquareRank(a) - SquareRank(b)));
}

bool OnRoute(const int8_t* map, int s) { return s >= 0 && s < 64 && map[s] >= 1; }

// The capture square lies diagonally in front of K as White sees it.
bool DiagonallyInFrontOf(int c, uint8_t k) {
    if (k > 63) return false;
    return (c == k + 7 && FileOf(c) != 7) || (c == k + 9 && FileOf(c) != 0);
}

// Below `square` in its file, past further black pawns, the first square is
// empty or holds the white king.
bool FreeBelowPawnRun(const TChessboard& node, int square) {
    for (int s = square - 8; s >= 0; s -= 8) {
        const uint8_t code = node.m_aBoard[s];
        if (IsBlackPawnCode(code)) continue;
        return code == EMPTY || code == WK;
    }
    return false;
}

// The white piece that made the move leading to `node` was the king.
bool LastMoveWasWhiteKingMove(const TChessboard* node) {
    if (!node || !node->m_pPrev) return false;
    const TMove& m = node->m_LastMove;
    return m.to < 64 && node->m_aBoard[m.to] == WK;
}

// The same piece White moved last time, or White's last two moves were king moves.
bool MovedAgain(const TChessboard& node, int from) {
    const TChessboard* parent = node.m_pPrev;
    if (!parent || !parent->m_pPrev) return false;
    if (parent->m_LastMove.to == from) return true;
    const TChessboard* grand = parent->m_pPrev;
    return LastMoveWasWhiteKingMove(parent) && LastMoveWasWhiteKingMove(grand->m_pPrev);
}

TPositionCacheEntryPtr RouteRecord(TChessboard& node) {
    if (!node.m_pProblem || !node.m_pSearchData) return nullptr;
    const SeaSnakeRecord& r = node.m_pSearchData->m_SeaSnake;
    return FindInPositionCache(node.m_pProblem->m_PositionCache, &node, r.m_chPendulumSquare2,
                               r.m_chPendulumSquare1);
}

// The smallest number of steps j (1, 2, ... below min(plies / 2 + 1, 32)) for
// which the route step from `from` over the record gives a square other than
// `excluded`; 0 none.
int FirstRouteStep(TChessboard& node, uint8_t from, const TPositionCacheEntry& entry, uint8_t excluded,
                   uint8_t& square) {
    const int limit = std::min(node.m_nPlies / 2 + 1, 32);
    for (int j = 1; j < limit; ++j) {
        SquareList64 visited;
        visited.Clear();
        square = FindKingRouteStep(node, j, from, &entry, visited, excluded);
        if (square != NO_SQUARE) return j;
    }
    return 0;
}

int8_t KingRouteLength(TChessboard& node, int from, int to, const int8_t* table) {
    uint8_t path[64];
    return FindKingRoute(node, FileOf(from), RankOf(from), FileOf(to), RankOf(to), table, path, 0, nullptr,
                         NO_SQUARE);
}

// The square e next to T that the king may take instead of N.
uint8_t AlternativeSquare(const TChessboard& node, uint8_t t, uint8_t k, uint8_t n, const int8_t* map) {
    const uint8_t king = uint8_t(node.WhiteKingSquare());
    if (n == NO_SQUARE || k == NO_SQUARE || t == k || Distance(n, t) != 1 || Distance(king, t) != 2)
        return NO_SQUARE;
    const int tf = SquareFile(t), tr = SquareRank(t);
    int o = -1, p = -1;
    for (int f = std::max(tf - 1, 0); f <= std::min(tf + 1, 7); ++f)
        for (int r = std::max(tr - 1, 0); r <= std::min(tr + 1, 7); ++r) {
            const int s = SquareOf(f, r);
            if (s == t || s == n || map[s] < 1) continue;
            o = f;
            p = r;
            break;
        }
    if (o < 0) return NO_SQUARE;
    const int nk = Distance(n, k);
    for (int f = std::max(std::min(o, tf) - 1, 0); f <= std::min(std::max(tf, o) + 1, 7); ++f)
        for (int r = std::max(std::min(p, tr) - 1, 0); r <= std::min(std::max(tr, p) + 1, 7); ++r) {
            const int s = SquareOf(f, r);
            if (map[s] > 0 && Distance(uint8_t(s), king) == 1 && s != n && Distance(uint8_t(s), k) == nk)
                return uint8_t(s);
        }
    return NO_SQUARE;
}

struct TOrderContext {
    uint8_t t, k, n, e;
    uint8_t p1, p2;
    const int8_t* map;
    uint8_t pawn;  // nearest capturable black pawn (full form), 255 none
    uint8_t steps; // king steps to it
    uint8_t v;     // LongestRouteAfterPawnPush for T (full form)
};

template <bool Full> struct TForm {
    static constexpr int8_t kPawnCapture = Full ? -127 : -128;
    static constexpr int8_t kPawnMove = Full ? -127 : -128;
    static constexpr int8_t kMovedAgain = Full ? -124 : -125;
    static constexpr int8_t kNextToPawn = Full ? -125 : -126;
    static constexpr int kHuntBase = Full ? 126 : 127;
};

// The pawn hunt of a king step, a term of its score; `score` is the score so far.
template <bool Full> int PawnHunt(TChessboard& node, const TMove& move, const TOrderContext& c, int score) {
    const int u = move.to, f = move.from;
    const int uf = FileOf(u), ur = RankOf(u);
    int best = -1;
    for (int qf = std::max(uf - 5, 0); qf <= std::min(uf + 5, 7); ++qf)
        for (int qr = std::max(ur - 5, 0); qr <= std::min(ur + 5, 7); ++qr) {
            const int q = SquareOf(qf, qr);
            if (q == u || !IsBlackPawnCode(node.m_aBoard[q]) || c.map[q] <= 0 || !FreeBelowPawnRun(node, q))
                continue;
            // A black pawn higher up in the file may close the king in.
            bool higherPawn = false;
            for (int r = qr + 2; r <= 6; ++r)
                if (IsBlackPawnCode(node.m_aBoard[SquareOf(qf, r)])) higherPawn = true;
            if (higherPawn && CanWhiteKingBeCaughtOnAnIsland(node, qf, qr)) continue;
            if (KingDistance(q, u) > 1) {
                const uint8_t a = CountKingStepsOnMap(node, uf, ur, qf, qr, c.map);
                if (a == NO_SQUARE) continue;
                if constexpr (Full) {
                    if (a >= CountKingStepsOnMap(node, FileOf(f), RankOf(f), qf, qr, c.map)) continue;
                    const int below = q - 8;
                    if (qr > 1 && node.m_aBoard[below] == EMPTY && FreeBelowPawnRun(node, below)) {
                        // One push further: does the route record still take the king there?
                        const uint8_t code = node.m_aBoard[q];
                        node.m_aBoard[q] = EMPTY;
                        node.m_aBoard[below] = code;
                        const TPositionCacheEntryPtr record = RouteRecord(node);
                        node.m_aBoard[below] = EMPTY;
                        node.m_aBoard[q] = code;
                        if (record && record->m_aSquareMap[below] >= 1 &&
                            !CanWhiteKingBeCaughtOnAnIsland(node, FileOf(below), RankOf(below)))
                            return -128;
                    }
                }
                if (best < 0 || a < best) best = a;
            } else {
                TChessboard& child = ChildOnNextRecord(node);
                TMove step = move;
                if (MakeWhiteMove(child, step) && IsKingSquareSafeFromPendulum(child, qf, qr))
                    return TForm<Full>::kNextToPawn;
            }
        }
    return best >= 0 ? best - TForm<Full>::kHuntBase : score;
}

template <bool Full>
int ScoreMove(TChessboard& node, const TMove& move, const TOrderContext& c, bool& pieceTookPawn) {
    const int f = move.from, u = move.to;
    const uint8_t pc = node.m_aBoard[f];
    const bool king = pc == WK;
    const bool onNorE = u == c.n || (c.e != NO_SQUARE && u == c.e);
    const int base = int8_t(uint8_t(Distance(uint8_t(u), c.k) + 8 * Distance(uint8_t(u), c.t)));
    int score = base;
    if (OnRoute(c.map, u)) {
        score = base - 20;
        if (onNorE) {
            const int d = Distance(uint8_t(u), c.p1);
            const bool near = d <= 1 || (d == 2 && Distance(uint8_t(u), c.t) <= 1);
            if constexpr (!Full) {
                if (near) return -128;
                score = base - 90;
            } else if (king) {
                bool passes = false;
                if (near) {
                    passes = c.pawn == NO_SQUARE;
                    if (!passes) {
                        const int8_t bound = int8_t(uint8_t(2 * c.v + d + 1));
                        const uint8_t estimate = EstimateRouteViaPawn(node, uint8_t(f), c.pawn, c.t);
                        const int8_t fr = estimate == NO_SQUARE ? int8_t(127) : int8_t(uint8_t(estimate + d));
                        const int p = c.pawn;
                        const bool g = p < 24 || (IsBlackPawnCode(node.m_aBoard[p - 16]) && node.m_aBoard[p - 24] != EMPTY);
                        passes = g ? fr >= bound : int8_t(uint8_t(fr - 2)) >= bound;
                    }
                    if (!passes) {
                        const int8_t length = KingRouteLength(node, u, c.pawn, c.map);
                        const int walk = length < 0 ? 127 : length - 1;
                        passes = walk < c.steps;
                    }
                }
                if (passes) return -127;
                score = base - 90;
            }
        }
    }
    // The piece taken; a white pawn's diagonal step onto an empty square is en passant.
    uint8_t taken = node.m_aBoard[u];
    int takenSquare = u;
    if (pc == WP && FileOf(f) != FileOf(u) && taken == EMPTY) {
        taken = BP;
        takenSquare = node.m_LastMove.to;
    }
    // Steps onto a pendulum square or past a released pawn go on with the
    // piece rules below; so does a non-king capture of a pawn.
    if ((u == c.p1 || u == c.p2) && IsBlackPiece(taken) && (taken & KIND_MASK) != KING &&
        (taken & KIND_MASK) != PAWN) {
        score -= onNorE ? 10 : 80;
    } else if (IsBlackPawnCode(taken)) {
        const bool released =
            (node.m_nFlags112 & F112_RELEASE_TRACKING) && !DiagonallyInFrontOf(takenSquare, c.k);
        if (released) {
            // the pawn no longer counts
        } else if (king) {
            if (c.map[u] != 0 && (FreeBelowPawnRun(node, takenSquare) || DiagonallyInFrontOf(takenSquare, c.k)))
                return TForm<Full>::kPawnCapture;
        } else {
            score = 127;
            pieceTookPawn = true;
        }
    }
    if (!king) {
        if (pc == WP) return TForm<Full>::kPawnMove;
        if (MovedAgain(node, f)) return TForm<Full>::kMovedAgain;
        return score;
    }
    if (c.map[u] > 0) score = PawnHunt<Full>(node, move, c, score);
    return score;
}

int8_t Score(const TMove& m) { return int8_t(m.score); }

void SortByScore(TMove* begin, TMove* end) {
    std::sort(begin, end, [](const TMove& a, const TMove& b) { return Score(a) < Score(b); });
}

template <bool Full>
uint8_t OrderMoves(TChessboard& node, uint8_t count, TMove* moves, uint8_t t, uint8_t k, uint8_t n,
                   const int8_t* map) {
    if (count == 0 || !map) return count;
    const SeaSnakeRecord& record = node.m_pSearchData->m_SeaSnake;
    TOrderContext c{t, k, n, NO_SQUARE, record.m_chPendulumSquare1, record.m_chPendulumSquare2, map,
                    NO_SQUARE, 127, 127};
    c.e = AlternativeSquare(node, t, k, n, map);
    if constexpr (Full) {
        const TCapturablePawn nearest = FindNearestCapturableBlackPawn(node, node.m_chWhiteKingFile,
                                                                       node.m_chWhiteKingRank);
        c.pawn = nearest.m_chSquare;
        c.steps = nearest.m_nSteps;
        c.v = t == NO_SQUARE ? 127 : LongestRouteAfterPawnPush(node, t);
    }
    bool pieceTookPawn = false;
    int smallest = 127;
    for (int i = 0; i < count; ++i) {
        const int score = ScoreMove<Full>(node, moves[i], c, pieceTookPawn);
        moves[i].score = uint8_t(int8_t(score));
        smallest = std::min(smallest, int(int8_t(score)));
    }
    if (pieceTookPawn) {
        // Only the moves onto a square that holds a black pawn go behind; an
        // en-passant capture lands on an empty one and keeps its score.
        const int8_t below = int8_t(smallest == -128 ? -128 : smallest - 1);
        for (int i = 0; i < count; ++i)
            if (node.m_aBoard[moves[i].from] != WK && IsBlackPawnCode(node.m_aBoard[moves[i].to]))
                moves[i].score = uint8_t(below);
    }
    SortByScore(moves, moves + count);
    if (count >= 2 && Score(moves[0]) == Score(moves[1])) {
        // Of the equal leaders, those that let Black give check go behind.
        const int8_t lead = Score(moves[0]);
        int run = 0;
        while (run < count && Score(moves[run]) == lead) ++run;
        for (int i = 0; i < run; ++i) {
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = moves[i];
            if (MakeWhiteMove(child, move) && BlackHasCheckingMove(child))
                moves[i].score = uint8_t(int8_t(lead + 1));
        }
        SortByScore(moves, moves + run);
    }
    return count;
}

} // namespace

uint8_t OrderSeaSnakeKingMoves(TChessboard& node, uint8_t count, TMove* moves, uint8_t target, uint8_t reference,
                               uint8_t preferred, const int8_t* map, uint8_t, uint8_t) {
    return OrderMoves<true>(node, count, moves, target, reference, preferred, map);
}

uint8_t OrderSeaSnakeKingMovesSimple(TChessboard& node, uint8_t count, TMove* moves, uint8_t target,
                                     uint8_t reference, uint8_t preferred, const int8_t* map, uint8_t, uint8_t) {
    return OrderMoves<false>(node, count, moves, target, reference, preferred, map);
}

uint8_t EstimateRouteViaPawn(TChessboard& node, uint8_t start, uint8_t pawn, uint8_t target) {
    if (start > 63 || pawn > 63 || target > 63 || !node.m_pProblem) return NO_SQUARE;
    const TPositionCacheEntryPtr first = RouteRecord(node);
    if (!first) return NO_SQUARE;
    uint8_t path[64];
    const int8_t c1 = FindKingRoute(node, FileOf(start), RankOf(start), FileOf(pawn), RankOf(pawn),
                                    first->m_aSquareMap, path, 0, nullptr, NO_SQUARE);
    if (c1 <= 0) return NO_SQUARE;
    // The pawn advances one square (or is gone when blocked) for the second record.
    const uint8_t code = node.m_aBoard[pawn];
    const int below = pawn - 8;
    const bool steps = below >= 0 && node.m_aBoard[below] == EMPTY;
    if (steps && RankOf(pawn) <= 1) return NO_SQUARE;
    node.m_aBoard[pawn] = EMPTY;
    if (steps) node.m_aBoard[below] = code;
    const SeaSnakeRecord& r = node.m_pSearchData->m_SeaSnake;
    const TPositionCacheEntryPtr second =
        node.m_pProblem->m_PositionCache.FindOrInsert(&node, r.m_chPendulumSquare2, r.m_chPendulumSquare1);
    if (steps) node.m_aBoard[below] = EMPTY;
    node.m_aBoard[pawn] = code;
    if (!second) return NO_SQUARE;
    uint8_t path2[64];
    const int8_t c2 = FindKingRoute(node, FileOf(pawn), RankOf(pawn), FileOf(target), RankOf(target),
                                    second->m_aSquareMap, path2, 0, nullptr, NO_SQUARE);
    if (c2 <= 0) return NO_SQUARE;
    int best = -1;
    for (int i = 1; i <= c1 - 2; ++i) {
        uint8_t square = NO_SQUARE;
        // The step from a square of the first route is taken towards T.
        const int j = FirstRouteStep(node, path[i], *first, target, square);
        if (j == 0) continue;
        const int estimate = j == 1 ? c1 + c2 - 2 : 2 * j + c1 - 4 + c2 - 2;
        if (best < 0 || estimate < best) best = estimate;
    }
    return best < 0 ? NO_SQUARE : uint8_t(std::min(best, 254));
}

uint8_t LongestRouteAfterPawnPush(TChessboard& node, uint8_t target) {
    if (target > 63 || !node.m_pProblem) return NO_SQUARE;
    const uint8_t approach = node.m_pSearchData->m_SeaSnake.m_chApproachSquare;
    uint8_t b = NO_SQUARE;
    for (int s = 8; s < 56; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPawnCode(code) || node.m_aBoard[s - 8] != EMPTY) continue;
        node.m_aBoard[s] = EMPTY;
        node.m_aBoard[s - 8] = code;
        const TPositionCacheEntryPtr record = RouteRecord(node);
        int8_t f = 0;
        bool found = false;
        if (record && approach < 64) {
            uint8_t z = NO_SQUARE;
            if (FirstRouteStep(node, approach, *record, NO_SQUARE, z) && z < 64) {
                f = KingRouteLength(node, target, z, record->m_aSquareMap);
                found = true;
            }
        }
        node.m_aBoard[s - 8] = EMPTY;
        node.m_aBoard[s] = code;
        if (!found) continue;
        if (b == NO_SQUARE) {
            if (f >= 0) b = uint8_t(f - 1);
        } else if (f < 0) {
            b = 254;
        } else if (int8_t(f - 1) > int8_t(b)) {
            b = uint8_t(f - 1);
        }
    }
    return b;
}
