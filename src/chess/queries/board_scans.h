// Short scans of a node for single callers of the heuristics and the
// orderings: the last white pawn.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The highest square holding a white pawn; 255 without one.
uint8_t FindLastWhitePawnSquare(const TChessboard& node);
