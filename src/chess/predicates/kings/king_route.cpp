#include "chess/predicates/kings/king_route.h"

#include <algorithm>
#include <cstring>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "platform/system.h"

// Calls up: the problem's stop and skip requests, its position cache and tracked squares.
#include "problems/solving_control.h"
#include "search/heuristics/kings/sea_snake_squares.h" // Calls up: the sea-snake route step.
#include "search/seasnake/king_route_squares.h" // Calls up: the route search expands the sea snake's route squares.

namespace {

constexpr int8_t kNoRoute = -1;

int SignOrPlus(int v) {
    return v < 0 ? -1 : 1;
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

// One route search: the fixed arguments and, for every square, the number of
// king steps to the target over the squares the walk may use at all (not
// closed; a square guarded by black pawns only while each of those pawns
// stands where the walk can get; the successor map obeyed), ignoring the order
// of the squares and the squares already visited. That is a lower bound of
// every real walk, so pruning with it finds the same walk as pruning with the
// king distance, only sooner; a target it cannot reach in time needs no
// search at all.
struct TRouteSearch {
    TChessboard& node;
    const int8_t* table;
    const KingRouteOutputMap* successors;
    uint8_t* path;
    int to;
    int limit; // the most squares before the target
    uint8_t steps[64];

    TRouteSearch(TChessboard& n, const int8_t* t, const KingRouteOutputMap* m, uint8_t* p, int target)
        : node(n), table(t), successors(m), path(p), to(target) {
        limit = node.m_nPlies / 2 + 1;
        if (const TSearchData* sd = node.m_pSearchData;
            sd && sd->m_nQuickerMateNesting && sd->m_shQuickerMateSavedMoves > 0)
            limit += sd->m_shQuickerMateSavedMoves;
    }

    // The successor map lets the king step from s to q.
    bool MayStep(int s, int q) const {
        if (!successors) return true;
        auto it = successors->find(uint8_t(s));
        return it == successors->end() || it->second.Contains(uint8_t(q));
    }

    // Fills `steps` for a walk from `from` whose first `depth` squares are in path[].
    void MeasureFrom(int from, int depth) {
        bool usable[64];
        for (int s = 0; s < 64; ++s)
            usable[s] = table[s] != KING_ROUTE_CLOSED || s == from;
        for (bool changed = true; changed;) {
            bool reached[64] = {};
            for (int i = 0; i < depth; ++i)
                reached[path[i]] = true;
            uint8_t queue[64];
            int head = 0, tail = 0;
            reached[from] = true;
            queue[tail++] = uint8_t(from);
            while (head < tail) {
                const int s = queue[head++];
                ForNeighbours(s, [&](int q) {
                    if (reached[q] || !usable[q] || !MayStep(s, q)) return;
                    reached[q] = true;
                    queue[tail++] = uint8_t(q);
                });
            }
            changed = false;
            for (int s = 0; s < 64; ++s) {
                if (!usable[s] || table[s] != KING_ROUTE_AFTER_PAWNS || s == from || RankOf(s) == 7) continue;
                for (int df = -1; df <= 1; df += 2) {
                    const int f = FileOf(s) + df;
                    if (!OnBoard(f, RankOf(s) + 1)) continue;
                    const int pawn = SquareOf(f, RankOf(s) + 1);
                    if (IsBlackPawnCode(node.m_aBoard[pawn]) && !reached[pawn])
                        usable[s] = false, changed = true;
                }
            }
        }
        std::memset(steps, 0xFF, sizeof steps);
        uint8_t queue[64];
        int head = 0, tail = 0;
        steps[to] = 0;
        queue[tail++] = uint8_t(to);
        while (head < tail) {
            const int q = queue[head++];
            ForNeighbours(q, [&](int s) {
                if (steps[s] != 0xFF || !usable[s] || !MayStep(s, q)) return;
                steps[s] = uint8_t(steps[q] + 1);
                queue[tail++] = uint8_t(s);
            });
        }
    }

    template <class Visit> static void ForNeighbours(int s, Visit visit) {
        for (int df = -1; df <= 1; ++df)
            for (int dr = -1; dr <= 1; ++dr) {
                const int f = FileOf(s) + df, r = RankOf(s) + dr;
                if ((df || dr) && OnBoard(f, r)) visit(SquareOf(f, r));
            }
    }

    int8_t Walk(int from, int depth, uint8_t best);
};

int8_t TRouteSearch::Walk(int from, int depth, uint8_t best) {
    path[depth] = uint8_t(from);
    const int n = depth + 1;
    if (from == to) return int8_t(n);
    if (n > limit) return kNoRoute;
    if (n >= 12 && IsNonMinimalLongWalk(path, n, successors)) return kNoRoute;

    const SquareList23* allowed = nullptr;
    if (successors) {
        auto it = successors->find(uint8_t(from));
        if (it != successors->end()) allowed = &it->second;
    }
    if (!MayKingRouteSearchGoOn(node)) return kNoRoute;

    // Towards the target first; the null offset is left out.
    const int fromFile = FileOf(from), fromRank = RankOf(from);
    const int o = SignOrPlus(FileOf(to) - fromFile), v = SignOrPlus(RankOf(to) - fromRank);
    const bool filesDiffer = fromFile != FileOf(to);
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
            // The walk through `next` has at least n + 1 + steps[next] squares.
            if (steps[next] == 0xFF || n + steps[next] > limit) continue;
            if (best != 0xFF && steps[next] + n > best) continue;
            if (allowed && !allowed->Contains(uint8_t(next))) continue;
            const int8_t mark = table[next];
            if (mark == KING_ROUTE_CLOSED) continue;
            if (mark == KING_ROUTE_AFTER_PAWNS && !AttackingPawnsVisited(node.m_aBoard, f, r, path, n))
                continue;
            if (OnPath(path, n, next)) continue;
            const int8_t length = Walk(next, n, best);
            if (length >= 0 && (best == 0xFF || length < best)) {
                best = uint8_t(length);
                std::memcpy(found + n, path + n, size_t(length - n));
                improved = true;
            }
        }
    if (improved) std::memcpy(path + n, found + n, size_t(best - n));
    return int8_t(best);
}

} // namespace

bool MayKingRouteSearchGoOn(const TChessboard& node) {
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

int8_t FindKingRoute(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank,
                     const int8_t* table, uint8_t* path, int depth, const KingRouteOutputMap* successors,
                     uint8_t best) {
    const int from = SquareOf(fromFile, fromRank), to = SquareOf(toFile, toRank);
    if (from == to) {
        path[depth] = uint8_t(from);
        return int8_t(depth + 1);
    }
    TRouteSearch search(node, table, successors, path, to);
    search.MeasureFrom(from, depth);
    if (search.steps[from] == 0xFF || depth + search.steps[from] > search.limit) {
        path[depth] = uint8_t(from);
        return kNoRoute;
    }
    return search.Walk(from, depth, best);
}

void JoinWaitingKingRouteSquares(TChessboard& node, int8_t* table, KingRouteOutputMap& waiting, uint8_t target,
                                 KingRouteOutputMap& openedMap) {
    uint8_t path[64];
    for (;;) {
        auto open = waiting.end();
        for (auto it = waiting.begin(); it != waiting.end() && open == waiting.end(); ++it) {
            const SquareList23& list = it->second;
            for (int i = 0; i < list.Count() && open == waiting.end(); ++i) {
                const int d = list[i];
                if (target == NO_SQUARE || FindKingRoute(node, FileOf(d), RankOf(d), FileOf(target), RankOf(target),
                                                         table, path, 0, nullptr, 0xFF) >= 0)
                    open = it;
            }
        }
        if (open == waiting.end()) break;
        table[open->first] = KING_ROUTE_OPEN;
        openedMap[open->first] = open->second;
        waiting.erase(open);
    }
}

uint8_t DeepenKingRouteStep(TChessboard& node, const TPositionCacheEntry& entry, uint8_t target) {
    const int limit = std::min(node.m_nPlies / 2 + 1, 32);
    SquareList64 steps;
    uint8_t result = NO_SQUARE;
    for (int d = 1; d < limit; ++d) {
        steps.Clear();
        const uint64_t start = platform::TickCount64();
        result = FindKingRouteStep(node, d, target, &entry, steps, target);
        const uint64_t spent = platform::TickCount64() - start;
        if (result != NO_SQUARE || (d >= 16 && spent >= 500)) break;
    }
    return result;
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
            const uint8_t cls = ExpandKingRouteSquares<Form>(node, file, rank, *route, &list, raised);
            table[s] = int8_t(cls);
            if (cls == 1 && list.Count() > 0) {
                waiting[uint8_t(s)] = list;
                table[s] = KING_ROUTE_CLOSED;
            } else if (cls != 1 && *raised) {
                table[s] = KING_ROUTE_AFTER_PAWNS;
            }
        }

    JoinWaitingKingRouteSquares(node, table, waiting, q2, *openedMap);

    route->m_chTurnBackSquare = NO_SQUARE;
    // A table cut short by a stop or hand-over is not the position's route:
    // it is neither stored nor used.
    if (!MayKingRouteSearchGoOn(node)) {
        std::memcpy(out->m_aSquareMap, table, sizeof table);
        return out;
    }
    if (TChessProblem* problem = node.m_pProblem) {
        problem->m_PositionCache.StoreIfAbsent(&node, table, q0, q1, q2, *openedMap);
        if (TPositionCacheEntryPtr entry = FindInPositionCache(problem->m_PositionCache, &node, q0, q1))
            route->m_chTurnBackSquare = DeepenKingRouteStep(node, *entry, q2);
        // The manoeuvre that starts only after given first moves may need the
        // squares those moves' pieces stand on: the map is built again with them open.
        if (route->m_chTurnBackSquare == NO_SQUARE && !problem->m_SeaSnakeOnlyAfter->empty()) {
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
