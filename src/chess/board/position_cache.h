// The position cache of the sea-snake king routes: per pattern of black
// pieces (the board without the white king and the guarding piece), which
// squares the white king may use, how far each is from the route's target
// and the next step there.
//
// Entries are immutable once published. A lookup hands out a shared pointer
// to a constant entry; a lookup from a white-king square the entry does not
// yet cover builds an extended copy and publishes it in place of the old
// one, so a reader's entry never changes under it and no per-entry lock is
// needed (the output map of an entry is read without locking too). Keep the
// pointer only as long as the data is needed; it stays valid after the cache
// is emptied.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "chess/board/square_lists.h"

struct TChessboard;

// Square lists of the king-route joining, by square.
using KingRouteOutputMap = std::map<uint8_t, SquareList23>;

struct TPositionCacheEntry {
    int8_t m_aSquareMap[64];       // 1 usable, 0 not, -1 unknown, 2 usable square of a triangle
    int8_t m_aRouteLength[64];     // route length to the target (1 = the target), <= 0 none
    uint8_t m_aNextStep[64];       // next square of the route where the length is positive
    uint8_t m_aCoveredSquares[64]; // squares of the white king's regions added so far
    uint8_t m_nCoveredCount;
    uint8_t m_bProvisional; // stored with fewer than 9 plies left
    KingRouteOutputMap m_OutputMap;
};

// An empty entry: the four arrays 0xFF, no covered squares, not provisional.
void InitPositionCacheEntry(TPositionCacheEntry& entry);

using TPositionCacheKey = std::array<uint8_t, 64>;
using TPositionCacheEntryPtr = std::shared_ptr<const TPositionCacheEntry>;

// The key of a node: its board without the white king and one black piece
// (the guard of the sea-snake description, or a piece found from a and b).
// True when a black piece was cleared.
bool MakePositionCacheKey(TPositionCacheKey& key, uint8_t a, uint8_t b, const TChessboard* node);

// Adds the white king's region to the entry and rates its squares towards
// `target`, then groups usable squares into triangles.
void ExtendPositionCacheEntry(TChessboard* node, TPositionCacheEntry& entry, uint8_t target);

class TPositionCache {
  public:
    TPositionCache() = default;
    TPositionCache(const TPositionCache& other);
    TPositionCache& operator=(const TPositionCache& other);

    // Builds an entry from the square map and output map and stores it,
    // replacing any entry of the same key.
    void Store(TChessboard* node, const int8_t* squareMap, uint8_t a, uint8_t b, uint8_t target,
               const KingRouteOutputMap& outputMap);
    // The same, done only when the key is missing or its entry is provisional.
    void StoreIfAbsent(TChessboard* node, const int8_t* squareMap, uint8_t a, uint8_t b, uint8_t target,
                       const KingRouteOutputMap& outputMap);
    // The entry of the node, building and storing it with the timed king-route
    // search on a miss; null when that search found no route.
    TPositionCacheEntryPtr FindOrInsert(TChessboard* node, uint8_t a, uint8_t b);

    void Clear();
    size_t Size() const;

  private:
    friend TPositionCacheEntryPtr FindInPositionCache(TPositionCache& cache, TChessboard* node, uint8_t a,
                                                      uint8_t b);
    std::map<TPositionCacheKey, TPositionCacheEntryPtr> m_Map;
};

// The entry of the node (key made with a and b), extended first when the
// node's white king stands on a square it does not cover; null when absent.
TPositionCacheEntryPtr FindInPositionCache(TPositionCache& cache, TChessboard* node, uint8_t a, uint8_t b);
