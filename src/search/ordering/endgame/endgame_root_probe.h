// The mate search within a ply budget that the endgame path's root probe runs.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Runs the solving search's attacker level on a copy of the node with `plies`
// plies left. Nonzero when White mates the node within `plies` plies (odd, at
// most the plies left), the mating line's first move written to `move`; the
// node is left as it was.
uint8_t FindMateWithinPlies(TChessboard& node, int plies, TMove& move);
