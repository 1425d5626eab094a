// What the endgame path's root probe asks of the move analysers before they
// are built.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// interim: the probe's own search levels are not built; this runs the solving
// search's attacker level on a copy of the node with `plies` plies left.
// Nonzero when White mates the node within `plies` plies (odd, at most the
// plies left), the mating line's first move written to `move`; the node is
// left as it was.
uint8_t FindMateWithinPlies(TChessboard& node, int plies, TMove& move);
