#include "chess/predicates/king_route.h"

#include <algorithm>
#include <cstring>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/queries/king_route_squares_interim.h"
#include "platform/system.h"
#include "problems/solving_control.h"
#include "search/heuristics/heuristics_services_interim.h"

namespace {

constexpr int8_t kNoRoute = -1;

int SignOrPlus(int v) {
    return v < 0 ? -1 : 1;
}

bool IsBlackPawnCode(uint8_t code) {
    return (code & ~BLOCKED_PAWN_MARK) == BP;
}

bool OnPath(const uint8_t* path, int n, int square) {
    for (int i = 0; i < n; ++i)
        if (path[i] == square) return true;
    return false;
}

// A square opened only after the pawns attacking it: each black pawn on the
// rank above, one file to either side, must stand on a visited square.
bool AttackingPawnsVisited(const uint8_t* board, int file, int rank, const uint8_t* path, int n) {
    if (rank == 7) return true;
    for (int df = -1; df <= 1; df += 2) {
        if (!OnBoard(file + df, rank + 1)) continue;
        const int p = SquareOf(file + df, rank + 1);
        if (IsBlackPawnCode(board[p]) && !OnPath(path, n, p)) return false;
    }
    return true;
}

// A walk of twelve squares or more that passes next to one of its earlier
// squares is not minimal; with a successor map only squares with an entry
// may do so (their steps are prescribed).
bool IsNonMinimalLongWalk(const uint8_t* path, int n, const KingRouteOutputMap* successors) {
    for (int i = 0; i <= n - 3; ++i)
        for (int j = i + 2; j < n; ++j) {
            if (KingDistance(path[i], path[j]) != 1) continue;
            if (!successors || successors->find(path[i]) == successors->end()) return true;
        }
    return false;
}

// The control value of the problem as the route search obeys it: false when
// the search must give up (a stop for this thread, or a hand-over below the
// problem's ply bound); a pause waits in steps of 100 ms.
bool MayGoOn(const TChessboard& node) {
    TChessProblem* problem = node.m_pProblem;
    if (!problem) return true;
    const int16_t self = node.m_pSearchData ? node.m_pSearchData->m_shThreadNo : -1;
    for (;;) {
        const uint8_t value = problem->m_nControl.load(std::memory_order_relaxed);
        if (value == 0) return true;
        const int16_t target = problem->m_shControlThreadNo.load(std::memory_order_relaxed);
        if (target != -1 && target != self) return true;
        if (value >= 3) {
            uint8_t confirmed;
            int16_t confirmedTarget;
            {
                TControlLockGuard lock(problem);
                confirmed = problem->m_nControl.load(std::memory_order_relaxed);
                confirmedTarget = problem->m_shControlThreadNo.load(std::memory_order_relaxed);
            }
            if (confirmed >= 3 && (confirmedTarget == -1 || confirmedTarget == self)) return false;
            continue;
        }
        if (value == 2) return node.m_nPlies >= problem->m_shSkipPlyBound.load(std::memory_order_relaxed);
        platform::SleepMs(100);
    }
}

} // namespace

int8_t FindKingRoute(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank,
                     const int8_t* table, uint8_t* path, int depth, const KingRouteOutputMap* successors,
                     uint8_t best) {
    const int from = SquareOf(fromFile, fromRank), to = SquareOf(toFile, toRank);
    path[depth] = uint8_t(from);
    const int n = depth + 1;
    if (from == to) return int8_t(n);

    const int budget = node.m_nPlies / 2 + 1;
    if (n > budget) {
        const TSearchData* sd = node.m_pSearchData;
        if (!sd || sd->m_nQuickerMateNesting == 0 || n > budget + sd->m_shQuickerMateSavedMoves)
            return kNoRoute;
    }
    if (n >= 12 && IsNonMinimalLongWalk(path, n, successors)) return kNoRoute;

    const SquareList23* steps = nullptr;
    if (successors) {
        auto it = successors->find(uint8_t(from));
        if (it != successors->end()) steps = &it->second;
    }
    if (!MayGoOn(node)) return kNoRoute;

    // Towards the target first; the null offset is left out.
    const int o = SignOrPlus(toFile - fromFile), v = SignOrPlus(toRank - fromRank);
    const bool filesDiffer = fromFile != toFile;
    const int outer[3] = {filesDiffer ? o : v, 0, filesDiffer ? -o : -v};
    const int inner[3] = {filesDiffer ? v : 1, 0, filesDiffer ? -v : -1};

    uint8_t found[64];
    bool improved = false;
    for (int a : outer)
        for (int b : inner) {
            if (a == 0 && b == 0) continue;
            const int f = fromFile + (filesDiffer ? a : b), r = fromRank + (filesDiffer ? b : a);
            if (!OnBoard(f, r)) continue;
            const int next = SquareOf(f, r);
            if (best != 0xFF && KingDistance(next, to) + n > best) continue;
            if (steps && !steps->Contains(uint8_t(next))) continue;
            const int8_t mark = table[next];
            if (mark == KING_ROUTE_CLOSED) continue;
            if (mark == KING_ROUTE_AFTER_PAWNS && !AttackingPawnsVisited(node.m_aBoard, f, r, path, n))
                continue;
            if (OnPath(path, n, next)) continue;
            const int8_t length = FindKingRoute(node, f, r, toFile, toRank, table, path, n, successors, best);
            if (length >= 0 && (best == 0xFF || length < best)) {
                best = uint8_t(length);
                std::memcpy(found + n, path + n, size_t(length - n));
                improved = true;
            }
        }
    if (improved) std::memcpy(path + n, found + n, size_t(best - n));
    return int8_t(best);
}

template <int Form>
TKingRouteRecord* FindKingRouteTimed(TChessboard& node, TKingRouteRecord* out, SeaSnakeRecord* route,
                                     uint8_t* flag, KingRouteOutputMap* openedMap) {
    const uint8_t q0 = route->m_chPendulumSquare2, q1 = route->m_chPendulumSquare1,
                  q2 = route->m_chApproachSquare;
    int8_t table[64];
    std::memset(table, KING_ROUTE_AFTER_PAWNS, sizeof table);
    if (q2 < 64) table[q2] = KING_ROUTE_OPEN;
    if (q0 < 64) table[q0] = KING_ROUTE_CLOSED;
    if (q1 < 64) table[q1] = KING_ROUTE_CLOSED;

    // Squares that open only through others, with the squares they open through.
    KingRouteOutputMap waiting;
    uint8_t scratchFlag = 0;
    uint8_t* raised = flag ? flag : &scratchFlag;
    for (int file = 0; file < 8; ++file)
        for (int rank = 0; rank < 8; ++rank) {
            const int s = SquareOf(file, rank);
            if (s == q0 || s == q1 || s == q2) continue;
            SquareList23 list;
            list.Clear();
            *raised = 0;
            const uint8_t cls = ExpandKingRouteSquares<Form>(node, file, rank, *route, list, raised);
            table[s] = int8_t(cls);
            if (cls == 1 && list.Count() > 0) {
                waiting[uint8_t(s)] = list;
                table[s] = KING_ROUTE_CLOSED;
            } else if (cls != 1 && *raised) {
                table[s] = KING_ROUTE_AFTER_PAWNS;
            }
        }

    // A waiting square opens once one of its listed squares reaches the target.
    uint8_t path[64];
    for (;;) {
        auto open = waiting.end();
        for (auto it = waiting.begin(); it != waiting.end() && open == waiting.end(); ++it) {
            const SquareList23& list = it->second;
            for (int i = 0; i < list.Count() && open == waiting.end(); ++i) {
                const int d = list[i];
                if (q2 == NO_SQUARE || FindKingRoute(node, FileOf(d), RankOf(d), FileOf(q2), RankOf(q2),
                                                     table, path, 0, nullptr, 0xFF) >= 0)
                    open = it;
            }
        }
        if (open == waiting.end()) break;
        table[open->first] = KING_ROUTE_OPEN;
        (*openedMap)[open->first] = open->second;
        waiting.erase(open);
    }

    route->m_chTurnBackSquare = NO_SQUARE;
    if (TChessProblem* problem = node.m_pProblem) {
        problem->m_PositionCache.StoreIfAbsent(&node, table, q0, q1, q2, *openedMap);
        if (TPositionCacheEntryPtr entry = FindInPositionCache(problem->m_PositionCache, &node, q0, q1)) {
            const int limit = std::min(node.m_nPlies / 2 + 1, 32);
            SquareList64 steps;
            for (int d = 1; d < limit; ++d) {
                steps.Clear();
                const uint64_t start = platform::TickCount64();
                route->m_chTurnBackSquare = FindKingRouteStep(node, d, q2, entry.get(), steps, q2);
                const uint64_t spent = platform::TickCount64() - start;
                if (route->m_chTurnBackSquare != NO_SQUARE || (d >= 16 && spent >= 500)) break;
            }
        }
        if (route->m_chTurnBackSquare == NO_SQUARE && !problem->m_TrackedRootSquares.empty()) {
            BuildKingRouteSquareMap<Form>(node, *route, *openedMap, out->m_aSquareMap);
            return out;
        }
    }
    std::memcpy(out->m_aSquareMap, table, sizeof table);
    return out;
}

template TKingRouteRecord* FindKingRouteTimed<1>(TChessboard&, TKingRouteRecord*, SeaSnakeRecord*, uint8_t*,
                                                 KingRouteOutputMap*);
template TKingRouteRecord* FindKingRouteTimed<2>(TChessboard&, TKingRouteRecord*, SeaSnakeRecord*, uint8_t*,
                                                 KingRouteOutputMap*);
template TKingRouteRecord* FindKingRouteTimed<3>(TChessboard&, TKingRouteRecord*, SeaSnakeRecord*, uint8_t*,
                                                 KingRouteOutputMap*);

TKingRouteRecord* FindKingRouteTimed(int form, TChessboard& node, TKingRouteRecord* out,
                                     SeaSnakeRecord* route, uint8_t* flag, KingRouteOutputMap* openedMap) {
    switch (form) {
    case 1:
        return FindKingRouteTimed<1>(node, out, route, flag, openedMap);
    case 2:
        return FindKingRouteTimed<2>(node, out, route, flag, openedMap);
    default:
        return FindKingRouteTimed<3>(node, out, route, flag, openedMap);
    }
}
