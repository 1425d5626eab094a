// Route and distance searches on the board: the black king's walk to the
// centre over squares White does not attack, its shortest-first route to a
// square with the route written out, the ordering of squares by king
// distance, and a breadth-first spread of line moves.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// The black king's steps from `square` to the block c3-f6 over empty squares
// that White does not attack (the first square, at depth 0, excepted); 64
// when it cannot get there. `attackCache` and `distanceCache` hold 64 signed
// bytes, -1 for unknown, filled by the walk and shared by the caller's whole
// search, so a square keeps the first value computed for it. The caller
// lifts the black king.
uint8_t KingWalkToCentreEmpty(TChessboard& node, int square, int8_t* attackCache, int8_t* distanceCache,
                              int depth);
// The same, with a white man on a square of depth 1 treated as an empty
// square (the king may take it): a block square at depth 1 holding one is a
// goal, and a depth-1 square may be left for a neighbour holding one.
uint8_t KingWalkToCentre(TChessboard& node, int square, int8_t* attackCache, int8_t* distanceCache,
                         int depth);

// The black king's route from `start` to a square within one step of
// `target` (the target itself when it is a candidate): the number of steps,
// or 255 when there is none or the solve is being stopped. With `route` the
// start, the squares stepped on and the target (steps + 2 bytes) are written
// there. The route avoids squares White attacks (the king lifted) and squares
// an earlier route square would have reached in fewer steps.
uint8_t FindBlackKingRouteToSquare(TChessboard& node, int start, int target, uint8_t* route);
// One level of that search: `route` holds the squares up to `current` at
// entries 0..depth-1; steps from `current`, or 255.
uint8_t FindBlackKingRoute(TChessboard& node, int depth, uint8_t* route, int current, int target,
                           int8_t* attackCache, int8_t* memo);
// Reorders the list (without duplicates) by king distance to `square`, ties
// by the sum of the file and rank distances, then by the old order.
void SortSquaresByKingDistance(SquareList23& list, int square);
// Breadth-first spread of line moves from the squares of `list` (whose
// distance the caller set to 0 in `distances`, -1 elsewhere) along the lines
// of the man on `target` (the diagonals for a bishop, the files and ranks for
// a rook, all eight directions for any other man), through empty squares and
// the white king's square, never onto
// a black man other than the one on `target`: each square reached first gets
// its distance. A square is spread from further when it is the target, or
// when the black man on the target could stand there without being won and
// either the white king is not next to it or another black man covers it.
// `list` ends empty.
void SpreadLineMoveDistances(TChessboard& node, int8_t* distances, SquareList64& list, int target);
