// Services of the sea-snake heuristic that the board tests and position
// predicates call: a mate by checks alone.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// White, to move, mates within min(plies left, budget) plies with
// checking moves only (every black reply searched, no register, no
// ordering). A budget below one finds nothing.
bool FindCheckingMate(TChessboard& node, int budget);

