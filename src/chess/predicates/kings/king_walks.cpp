#include "chess/predicates/kings/king_walks.h"

#include "chess/board/attacks.h"
#include "chess/board/problem_link.h"
#include "chess/board/search_data.h"
#include "chess/predicates/captures/captures.h"
#include "chess/queries/square_geometry.h"

namespace {

constexpr int8_t kInProgress = -2; // 254: the square's walk is running
constexpr uint8_t kNoWalk = 64;

bool InCentralBlock(int square) {
    const int f = square & 7, r = square >> 3;
    return f >= 2 && f <= 5 && r >= 2 && r <= 5;
}

bool AttackedCached(const TChessboard& b, int8_t* cache, int square) {
    if (cache[square] < 0) cache[square] = int8_t(IsAttackedByWhite(b, square & 7, square >> 3) ? 1 : 0);
    return cache[square] != 0;
}

template <bool WhiteMenAtDepthOne>
uint8_t Walk(TChessboard& b, int s, int8_t* attacks, int8_t* cache, int k) {
    if (cache[s] >= 0) return uint8_t(cache[s]);
    if (k > 0 && AttackedCached(b, attacks, s)) return kNoWalk;
    const uint8_t* a = b.m_aBoard;
    const bool takeWhite = WhiteMenAtDepthOne && k == 1;
    if (InCentralBlock(s) && (!a[s] || (takeWhite && IsWhitePiece(a[s])))) {
        cache[s] = 0;
        return 0;
    }
    cache[s] = kInProgress;
    int result = kNoWalk;
    const int f = s & 7, r = s >> 3;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int x = f + df, y = r + dr;
            if ((df == 0 && dr == 0) || !OnBoard(x, y)) continue;
            const int n = y * 8 + x;
            if (cache[n] == kInProgress) continue;
            if (a[n] && !(takeWhite && IsWhitePiece(a[n]))) continue;
            const int steps = Walk<WhiteMenAtDepthOne>(b, n, attacks, cache, k + 1) + 1;
            if (steps < result) result = steps;
        }
    cache[s] = int8_t(result);
    return uint8_t(result);
}

bool IsStopRequested(const TChessboard& b) {
    if (!b.m_pProblem) return false;
    const TControlRequest request = ReadControlRequestLocked(b.m_pProblem);
    if (request.value != 3) return false;
    const int16_t target = request.threadNo;
    return target == -1 || (b.m_pSearchData && target == b.m_pSearchData->m_shThreadNo);
}

bool WhiteAttacksCached(const TChessboard& b, int8_t* cache, int square) {
    if (cache[square] < 0)
        cache[square] = int8_t(IsSquareAttackedByWhite(b, square & 7, square >> 3) ? 1 : 0);
    return cache[square] != 0;
}

// An earlier route square (the last two excepted) two steps from m has a
// free common neighbour with it: the route could have reached m sooner.
bool HasShortcut(const TChessboard& b, const uint8_t* route, int depth, int m) {
    for (int j = 0; j + 2 < depth; ++j) {
        if (KingDistance(route[j], m) != 2) continue;
        SquareList23 common;
        ListCommonNeighbourSquares(route[j], m, common);
        for (int i = 0; i < common.Count(); ++i) {
            const int c = common[i];
            if (!IsBlackPiece(b.m_aBoard[c]) && !IsAttackedByWhite(b, c & 7, c >> 3)) return true;
        }
    }
    return false;
}

} // namespace

uint8_t KingWalkToCentreEmpty(TChessboard& node, int square, int8_t* attackCache, int8_t* distanceCache,
                              int depth) {
    return Walk<false>(node, square, attackCache, distanceCache, depth);
}

uint8_t KingWalkToCentre(TChessboard& node, int square, int8_t* attackCache, int8_t* distanceCache,
                         int depth) {
    return Walk<true>(node, square, attackCache, distanceCache, depth);
}

uint8_t FindBlackKingRoute(TChessboard& b, int d, uint8_t* route, int u, int target, int8_t* attacks,
                           int8_t* memo) {
    if (IsStopRequested(b)) return 255;
    SquareList23 candidates;
    candidates.Clear();
    const int f = u & 7, r = u >> 3;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int x = f + df, y = r + dr;
            if ((df == 0 && dr == 0) || !OnBoard(x, y)) continue;
            const int m = y * 8 + x;
            if (IsBlackPiece(b.m_aBoard[m]) || WhiteAttacksCached(b, attacks, m)) continue;
            bool excluded = false;
            for (int j = 0; j < d && !excluded; ++j)
                excluded = route[j] == m || (j + 1 < d && KingDistance(route[j], m) <= 1);
            if (excluded || HasShortcut(b, route, d, m)) continue;
            candidates.Add(uint8_t(m));
        }
    SortSquaresByKingDistance(candidates, target);
    for (int i = 0; i < candidates.Count(); ++i) {
        const int m = candidates[i];
        route[d] = uint8_t(m);
        if (KingDistance(m, target) <= 1) {
            route[d + 1] = uint8_t(target);
            return 1;
        }
        int steps = memo[m];
        if (steps == 0) continue;
        if (steps < 0) {
            const uint8_t found =
                d + 1 < 63 ? FindBlackKingRoute(b, d + 1, route, m, target, attacks, memo) : 255;
            memo[m] = int8_t(found == 255 ? 0 : found);
            if (found == 255) continue;
            steps = found;
        }
        return uint8_t(steps + 1);
    }
    return 255;
}

uint8_t FindBlackKingRouteToSquare(TChessboard& node, int start, int target, uint8_t* out) {
    uint8_t route[66];
    int8_t attacks[64], memo[64];
    for (int i = 0; i < 64; ++i)
        attacks[i] = memo[i] = -1;
    route[0] = uint8_t(start);
    uint8_t steps;
    {
        // White's attacks are judged through the king's own square.
        TLiftedPiece king(node, node.BlackKingSquare());
        steps = FindBlackKingRoute(node, 1, route, start, target, attacks, memo);
    }
    // The target goes out too, after the squares of the steps: readers of
    // the route walk it until they meet the target.
    if (steps != 255 && out)
        for (int i = 0; i <= steps + 1 && i < 66; ++i)
            out[i] = route[i];
    return steps;
}

void SortSquaresByKingDistance(SquareList23& list, int square) {
    uint8_t keys[23];
    SquareList23 sorted;
    sorted.Clear();
    for (int i = 0; i < list.Count(); ++i) {
        const int s = list[i];
        if (sorted.Contains(uint8_t(s))) continue;
        const int df = board_geometry::Abs((s & 7) - (square & 7)),
                  dr = board_geometry::Abs((s >> 3) - (square >> 3));
        const uint8_t key = uint8_t(16 * (df > dr ? df : dr) + df + dr);
        int at = sorted.Count();
        while (at > 0 && keys[at - 1] > key) {
            sorted.m_aSquares[at] = sorted.m_aSquares[at - 1];
            keys[at] = keys[at - 1];
            --at;
        }
        sorted.m_aSquares[at] = uint8_t(s);
        keys[at] = key;
        ++sorted.m_nCount;
    }
    list = sorted;
}

void SpreadLineMoveDistances(TChessboard& node, int8_t* distances, SquareList64& list, int target) {
    const uint8_t* a = node.m_aBoard;
    const int whiteKing = node.WhiteKingSquare();
    // The spread walks the lines the man on the target moves along: a bishop
    // never leaves its colour and a rook never steps diagonally.
    const uint8_t kind = target >= 0 && target < 64 ? uint8_t(a[target] & KIND_MASK) : 0;
    const bool diagonals = kind != ROOK, orthogonals = kind != BISHOP;
    while (list.Count() > 0) {
        SquareList64 next;
        next.Clear();
        for (int i = 0; i < list.Count(); ++i) {
            const int x = list[i];
            for (int df = -1; df <= 1; ++df)
                for (int dr = -1; dr <= 1; ++dr) {
                    if (df == 0 && dr == 0) continue;
                    if ((df != 0 && dr != 0) ? !diagonals : !orthogonals) continue;
                    for (int f = (x & 7) + df, r = (x >> 3) + dr; OnBoard(f, r); f += df, r += dr) {
                        const int y = r * 8 + f;
                        if (IsBlackPiece(a[y]) && y != target) break;
                        if (distances[y] < 0) {
                            distances[y] = int8_t(distances[x] + 1);
                            bool keep = y == target;
                            if (!keep && !CanWhiteWinOnSquareAfterMove(node, f, r, target, y)) {
                                keep = KingDistance(whiteKing, y) > 1;
                                if (!keep) {
                                    TLiftedPiece man(node, target);
                                    keep = IsSquareAttackedByBlack(node, f, r) != 0;
                                }
                            }
                            if (keep) next.Add(uint8_t(y));
                        }
                        if (a[y] && y != whiteKing) break;
                    }
                }
        }
        list = next;
    }
}
