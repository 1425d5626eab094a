#include "chess/board/position_cache.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/predicates/kings/king_route.h"
#include "chess/predicates/kings/sea_snake_guard.h"

namespace {

// One lock for the caches of all problems, held only to look up, copy or
// publish an entry pointer: route searches and entry extensions run outside it,
// so one thread's search (or its pause) never holds up another's lookups.
std::mutex& CacheLock() {
    static std::mutex lock;
    return lock;
}

// The target of the node's sea-snake description (255 none).
uint8_t DescriptionTarget(const TChessboard* node) {
    return node->m_pSearchData ? node->m_pSearchData->m_SeaSnake.m_chApproachSquare : NO_SQUARE;
}

// Every black pawn attacking `square` (from the two squares diagonally above
// it) stands on a square of the walk path.
bool AttackingPawnsOnPath(const uint8_t* board, int square, const uint8_t* path, int depth) {
    int f = FileOf(square), r = RankOf(square);
    if (r == 7) return true;
    for (int df = -1; df <= 1; df += 2) {
        if (!OnBoard(f + df, r + 1)) continue;
        int p = SquareOf(f + df, r + 1);
        if (!IsBlackPawnCode(board[p])) continue;
        bool onPath = false;
        for (int i = 0; i < depth && !onPath; ++i)
            onPath = path[i] == p;
        if (!onPath) return false;
    }
    return true;
}

// Depth-first walk of the white king over single steps; each square listed once.
void FloodKingRegion(const TChessboard* node, const TPositionCacheEntry& entry, int square, uint8_t* path,
                     int depth, uint8_t* region, int& count, bool* listed) {
    path[depth++] = uint8_t(square);
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            if (df == 0 && dr == 0) continue;
            int f = FileOf(square) + df, r = RankOf(square) + dr;
            if (!OnBoard(f, r)) continue;
            int n = SquareOf(f, r);
            if (listed[n]) continue;
            int8_t v = entry.m_aSquareMap[n];
            bool enter = v > 0 || (v == -1 && AttackingPawnsOnPath(node->m_aBoard, n, path, depth));
            if (!enter) continue;
            listed[n] = true;
            region[count++] = uint8_t(n);
            FloodKingRegion(node, entry, n, path, depth, region, count, listed);
        }
}

// The third square of a 2x2 block with S and its neighbour N, or -1.
int TriangleThirdSquare(const int8_t* map, int s, int n) {
    auto usable = [&](int sq) { return map[sq] > 0; };
    int sf = FileOf(s), sr = RankOf(s), nf = FileOf(n), nr = RankOf(n);
    int candidates[4];
    int k = 0;
    if (sf == nf) {
        if (sf != 0) candidates[k++] = s - 1, candidates[k++] = n - 1;
        if (sf != 7) candidates[k++] = s + 1, candidates[k++] = n + 1;
    } else if (sr == nr) {
        if (sr != 0) candidates[k++] = s - 8, candidates[k++] = n - 8;
        if (sr != 7) candidates[k++] = s + 8, candidates[k++] = n + 8;
    } else {
        candidates[k++] = SquareOf(sf, nr);
        candidates[k++] = SquareOf(nf, sr);
    }
    for (int i = 0; i < k; ++i)
        if (usable(candidates[i])) return candidates[i];
    return -1;
}

void MarkTriangles(TPositionCacheEntry& e) {
    int8_t* map = e.m_aSquareMap;
    for (int file = 0; file < 8; ++file)
        for (int rank = 0; rank < 8; ++rank) {
            int s = SquareOf(file, rank);
            if (map[s] <= 0) continue;
            for (int df = -1; df <= 1; ++df)
                for (int dr = -1; dr <= 1; ++dr) {
                    if ((df == 0 && dr == 0) || !OnBoard(file + df, rank + dr)) continue;
                    int n = SquareOf(file + df, rank + dr);
                    if (map[n] != 1) continue;
                    int t = TriangleThirdSquare(map, s, n);
                    if (t < 0) continue;
                    int trio[3] = {s, n, t};
                    int8_t smallest = e.m_aRouteLength[s];
                    for (int q : trio)
                        smallest = std::min(smallest, e.m_aRouteLength[q]);
                    bool allEqual = e.m_aRouteLength[s] == e.m_aRouteLength[n] &&
                                    e.m_aRouteLength[n] == e.m_aRouteLength[t];
                    for (int q : trio)
                        if (allEqual || e.m_aRouteLength[q] != smallest) map[q] = 2;
                }
        }
}

// An entry built from a square map and output map, extended for the node.
std::shared_ptr<TPositionCacheEntry> BuildEntry(TChessboard* node, const int8_t* squareMap, uint8_t target,
                                                const KingRouteOutputMap& outputMap) {
    auto entry = std::make_shared<TPositionCacheEntry>();
    InitPositionCacheEntry(*entry);
    std::memcpy(entry->m_aSquareMap, squareMap, 64);
    entry->m_OutputMap = outputMap;
    ExtendPositionCacheEntry(node, *entry, target);
    entry->m_bProvisional = node->m_nPlies < 9 ? 1 : 0;
    return entry;
}

bool CoversWhiteKing(const TPositionCacheEntry& e, const TChessboard* node) {
    int king = node->WhiteKingSquare();
    for (int i = 0; i < e.m_nCoveredCount; ++i)
        if (e.m_aCoveredSquares[i] == king) return true;
    return false;
}

} // namespace

void InitPositionCacheEntry(TPositionCacheEntry& e) {
    std::memset(e.m_aSquareMap, 0xFF, sizeof e.m_aSquareMap);
    std::memset(e.m_aRouteLength, 0xFF, sizeof e.m_aRouteLength);
    std::memset(e.m_aNextStep, 0xFF, sizeof e.m_aNextStep);
    std::memset(e.m_aCoveredSquares, 0xFF, sizeof e.m_aCoveredSquares);
    e.m_nCoveredCount = 0;
    e.m_bProvisional = 0;
    e.m_OutputMap.clear();
}

bool MakePositionCacheKey(TPositionCacheKey& key, uint8_t a, uint8_t b, const TChessboard* node) {
    std::memcpy(key.data(), node->m_aBoard, 64);
    for (int sq = 0; sq < 64; ++sq)
        if (key[sq] == WK) {
            key[sq] = 0;
            break;
        }
    const SeaSnakeRecord* d = node->m_pSearchData ? &node->m_pSearchData->m_SeaSnake : nullptr;
    if (d && d->m_chPendulumSquare2 != NO_SQUARE) {
        const uint8_t code = d->m_chPendulumPiece;
        const uint8_t pa = d->m_chPendulumSquare2, pb = d->m_chPendulumSquare1;
        uint8_t guard;
        if (pa < 64 && node->m_aBoard[pa] == code)
            guard = pa;
        else if (pb < 64 && node->m_aBoard[pb] == code)
            guard = pb;
        else
            guard = FindSquareOfGuard(node, *d);
        if (guard < 64) {
            key[guard] = 0;
            return true;
        }
        return false;
    }
    for (uint8_t sq : {a, b})
        if (sq < 64 && IsBlackPiece(node->m_aBoard[sq]) && (node->m_aBoard[sq] & KIND_MASK) != PAWN) {
            key[sq] = 0;
            return true;
        }
    uint8_t found = FindGuardBeside(node->m_aBoard, b, a, 0);
    if (found == NO_SQUARE) found = FindGuardBeside(node->m_aBoard, a, b, 0);
    if (found == NO_SQUARE) return false;
    key[found] = 0;
    return true;
}

void ExtendPositionCacheEntry(TChessboard* node, TPositionCacheEntry& e, uint8_t target) {
    const int king = node->WhiteKingSquare();
    if (king < 0 || king >= 64) return;
    uint8_t region[64], path[64];
    int count = 0;
    bool listed[64] = {};
    listed[king] = true;
    region[count++] = uint8_t(king);
    FloodKingRegion(node, e, king, path, 0, region, count, listed);

    if (e.m_nCoveredCount == 0) {
        std::memcpy(e.m_aCoveredSquares, region, size_t(count));
        e.m_nCoveredCount = uint8_t(count);
    } else {
        for (int i = 0; i < count; ++i) {
            bool present = false;
            for (int j = 0; j < e.m_nCoveredCount && !present; ++j)
                present = e.m_aCoveredSquares[j] == region[i];
            if (!present && e.m_nCoveredCount < 64) e.m_aCoveredSquares[e.m_nCoveredCount++] = region[i];
        }
    }

    for (int i = 0; i < count; ++i) {
        int sq = region[i];
        uint8_t route[64];
        int8_t length = target < 64 ? FindKingRoute(*node, FileOf(sq), RankOf(sq), FileOf(target), RankOf(target),
                                                    e.m_aSquareMap, route, 0, &e.m_OutputMap, 0xFF)
                                    : -1;
        e.m_aRouteLength[sq] = length;
        if (length > 0) e.m_aNextStep[sq] = length == 1 ? target : route[1];
    }
    MarkTriangles(e);
}

TPositionCache::TPositionCache(const TPositionCache& other) {
    std::lock_guard lock(CacheLock());
    m_Map = other.m_Map;
}

TPositionCache& TPositionCache::operator=(const TPositionCache& other) {
    if (this != &other) {
        std::lock_guard lock(CacheLock());
        m_Map = other.m_Map;
    }
    return *this;
}

void TPositionCache::Store(TChessboard* node, const int8_t* squareMap, uint8_t a, uint8_t b, uint8_t target,
                           const KingRouteOutputMap& outputMap) {
    TPositionCacheKey key;
    MakePositionCacheKey(key, a, b, node);
    auto entry = BuildEntry(node, squareMap, target, outputMap);
    std::lock_guard lock(CacheLock());
    m_Map[key] = std::move(entry);
}

void TPositionCache::StoreIfAbsent(TChessboard* node, const int8_t* squareMap, uint8_t a, uint8_t b,
                                   uint8_t target, const KingRouteOutputMap& outputMap) {
    TPositionCacheKey key;
    MakePositionCacheKey(key, a, b, node);
    {
        std::lock_guard lock(CacheLock());
        auto it = m_Map.find(key);
        if (it != m_Map.end() && !it->second->m_bProvisional) return;
    }
    auto entry = BuildEntry(node, squareMap, target, outputMap);
    std::lock_guard lock(CacheLock());
    // Another thread may have stored the key while the entry was built.
    TPositionCacheEntryPtr& slot = m_Map[key];
    if (slot && !slot->m_bProvisional) return;
    slot = std::move(entry);
}

TPositionCacheEntryPtr FindInPositionCache(TPositionCache& cache, TChessboard* node, uint8_t a, uint8_t b) {
    TPositionCacheKey key;
    MakePositionCacheKey(key, a, b, node);
    TPositionCacheEntryPtr found;
    {
        std::lock_guard lock(CacheLock());
        auto it = cache.m_Map.find(key);
        if (it == cache.m_Map.end()) return nullptr;
        found = it->second;
    }
    if (found->m_nCoveredCount != 0 && CoversWhiteKing(*found, node)) return found;
    // Extend a private copy outside the lock, then publish it unless another
    // thread replaced the entry meanwhile (its entry then serves as well).
    auto extended = std::make_shared<TPositionCacheEntry>(*found);
    ExtendPositionCacheEntry(node, *extended, DescriptionTarget(node));
    std::lock_guard lock(CacheLock());
    auto it = cache.m_Map.find(key);
    if (it == cache.m_Map.end()) return extended; // emptied meanwhile: nothing to publish into
    if (it->second == found) {
        it->second = extended;
        return extended;
    }
    if (it->second->m_nCoveredCount != 0 && CoversWhiteKing(*it->second, node)) return it->second;
    return extended;
}

// The route search runs without the cache lock: two threads missing the same
// key may both search; each entry is built whole before it is stored, so no
// reader ever sees one half-filled.
TPositionCacheEntryPtr TPositionCache::FindOrInsert(TChessboard* node, uint8_t a, uint8_t b) {
    if (auto hit = FindInPositionCache(*this, node, a, b)) return hit;
    TSearchData* sd = node->m_pSearchData;
    if (!sd) return nullptr;
    SeaSnakeRecord& d = sd->m_SeaSnake;
    TKingRouteRecord record;
    KingRouteOutputMap outputMap;
    uint8_t flag = 0;
    // The route mode byte is the refutation depth the sea-snake detection
    // left: the sea-snake generator picks its route form by the same byte.
    FindKingRouteTimed(KingRouteFormOfMode(sd->m_nSeaSnakeRefutationDepth), *node, &record, &d, &flag, &outputMap);
    // A search that a stop or hand-over cut short found no route of the position.
    if (d.m_chTurnBackSquare == 255 || !MayKingRouteSearchGoOn(*node)) return nullptr;
    StoreIfAbsent(node, record.m_aSquareMap, d.m_chPendulumSquare2, d.m_chPendulumSquare1,
                  d.m_chApproachSquare, outputMap);
    return FindInPositionCache(*this, node, d.m_chPendulumSquare2, d.m_chPendulumSquare1);
}

void TPositionCache::Clear() {
    std::lock_guard lock(CacheLock());
    m_Map.clear();
}

size_t TPositionCache::Size() const {
    std::lock_guard lock(CacheLock());
    return m_Map.size();
}
