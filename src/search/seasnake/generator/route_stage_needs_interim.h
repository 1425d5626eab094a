// Board and route services the sea-snake generator needs whose owners have
// not built them yet.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/position_cache.h"
#include "chess/notation/move.h"

// interim: the dedicated generator of White's moves onto a square (pawn
// moves first, its slot-based form) is missing; this lists the same
// pseudo-legal moves (every white piece's moves, square order a1 to h8,
// that end on `square`). Returns the count.
uint8_t GenerateWhiteMovesOntoSquare(const TChessboard& node, TMove* out, int square);

// interim: the route-state reader of the special heuristics is missing: no
// shortcut and no push licence are given; the next square is the record's
// next step from the white king's square (255 without a record). 0 also on a
// stop request aimed at the thread.
uint8_t FindRouteNextSquare(TChessboard& node, const TPositionCacheEntry* record, uint8_t pendulum,
                            uint8_t& pushFlag, uint8_t& nextSquare);
