// Perft: the number of move sequences of a given length from a node, made with
// the generators and the replay form of the move-makers. The developer's check
// of the generators and move-makers against published counts, and a measure
// of their speed.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/movegen/drivers.h"

// Leaves at `depth` plies below the node (1 at depth 0). A move counts when the
// move-maker returns non-zero. The node needs more plies left than `depth`.
uint64_t Perft(TChessboard& node, int depth);
