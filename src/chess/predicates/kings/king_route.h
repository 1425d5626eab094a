// The shortest walk of a king over a table of open and closed squares, and
// the timed driver that prepares such a table for the white king of a
// sea-snake position, records it in the problem's position cache and runs the
// route-step search with iterative deepening.
#pragma once
#include <cstdint>

#include "chess/board/position_cache.h"

struct TChessboard;
struct SeaSnakeRecord;

// Square table of the route search: 0 closed; -1 (255) open only once every
// black pawn attacking the square (from the rank above, one file to either
// side) stands on a square the path has already visited; anything else open.
constexpr int8_t KING_ROUTE_CLOSED = 0;
constexpr int8_t KING_ROUTE_OPEN = 1;
constexpr int8_t KING_ROUTE_AFTER_PAWNS = -1;

// The control value of the problem as a king-route search obeys it: false
// when the search must give up (a stop for this thread, or a hand-over below
// the problem's ply bound); a pause aimed at this thread waits in steps of
// 100 ms.
bool MayKingRouteSearchGoOn(const TChessboard& node);

// The shortest king walk from (fromFile, fromRank) to (toFile, toRank) over
// `table`, within the node's moves left: at most m_nPlies / 2 + 1 squares
// (more inside a quicker-mate look-up, by the moves it saved). Returns the
// number of squares of the walk, start and target included, with the walk in
// path[0..] (the caller's buffer, 64 squares); -1 (255) when there is none.
// `depth` is the buffer index of the from-square and `best` the length of the
// best walk known so far (255 none): 0 and 255 from the top. With a successor
// map, a square that has an entry may only step to the squares listed there.
// Neighbours towards the target are tried first, so of two equally short
// walks the first in that order survives. A stop of this thread (or a
// hand-over below the problem's bound) makes it fail at once; a pause waits.
int8_t FindKingRoute(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank,
                     const int8_t* table, uint8_t* path, int depth, const KingRouteOutputMap* successors,
                     uint8_t best);

// Opens the waiting squares of a king-route table one at a time, in square
// order, each once one of the squares listed with it reaches `target` over
// the table (or at once when there is no target), moving its list into
// `openedMap`; every opening starts the walk over the waiting set again.
// Squares still waiting keep their value.
void JoinWaitingKingRouteSquares(TChessboard& node, int8_t* table, KingRouteOutputMap& waiting, uint8_t target,
                                 KingRouteOutputMap& openedMap);
// The route step over a cached route analysis with iterative deepening over
// the depths 1, 2, ... below min(plies / 2 + 1, 32): the first result other
// than 255, or 255 when none was found (a depth from 16 on that took 500 ms
// or more ends the deepening).
uint8_t DeepenKingRouteStep(TChessboard& node, const TPositionCacheEntry& entry, uint8_t target);

// The record the timed driver returns: its first 64 bytes are the square table.
struct TKingRouteRecord {
    int8_t m_aSquareMap[64];
};

// The timed driver for the white king of the sea-snake description `route`
// (bytes: two pendulum squares, both closed; the approach square, the target,
// 255 none; the route result). Form 1, 2 or 3 chooses the pair of square
// classification and fallback analysis. Fills `out` (its square table), the
// result byte of `route` (255: no route found in time) and `openedMap` with
// the squares it opened through others; `flag` is the classification's flag
// output. Returns `out`.
template <int Form>
TKingRouteRecord* FindKingRouteTimed(TChessboard& node, TKingRouteRecord* out, SeaSnakeRecord* route,
                                     uint8_t* flag, KingRouteOutputMap* openedMap);
extern template TKingRouteRecord* FindKingRouteTimed<1>(TChessboard&, TKingRouteRecord*, SeaSnakeRecord*,
                                                        uint8_t*, KingRouteOutputMap*);
extern template TKingRouteRecord* FindKingRouteTimed<2>(TChessboard&, TKingRouteRecord*, SeaSnakeRecord*,
                                                        uint8_t*, KingRouteOutputMap*);
extern template TKingRouteRecord* FindKingRouteTimed<3>(TChessboard&, TKingRouteRecord*, SeaSnakeRecord*,
                                                        uint8_t*, KingRouteOutputMap*);

// The form that the search data's route mode byte selects: 2 or more the
// first, 1 the second, 0 the third.
inline int KingRouteFormOfMode(uint8_t mode) {
    return mode >= 2 ? 1 : mode == 1 ? 2 : 3;
}

// FindKingRouteTimed of the form chosen at run time (1, 2 or 3).
TKingRouteRecord* FindKingRouteTimed(int form, TChessboard& node, TKingRouteRecord* out,
                                     SeaSnakeRecord* route, uint8_t* flag, KingRouteOutputMap* openedMap);
