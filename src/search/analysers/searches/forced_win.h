// A forced mate within a few plies, for the tests the move ordering plays
// after one recorded Black reply.
#pragma once

#include "chess/board/board.h"

// White (to move) forces mate within `depth` plies (at most the node's plies
// left): depth 0 false; below 3 a mate in one; 3 or 4 a mate in two; deeper,
// a White move after which every Black reply is met by a forced mate within
// depth - 2 plies.
bool SearchForcedWin(TChessboard& node, int depth);
