// Short forcing searches of the special heuristics.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// A white checking move after which Black can only shuffle back; count 0 or 1,
// the move in out[0].
// interim: the search is missing; always 0 (no such move found).
uint8_t FindShuffleForcingCheck(TChessboard& node, TMove* out);
