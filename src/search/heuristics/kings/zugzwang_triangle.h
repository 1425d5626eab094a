// White's moves while SH_ZUGZWANGTRIANGLES is on: a lone white queen that
// pins a black rook to its king walks a triangle of three squares to pass
// the move to Black without letting the pin go.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// The one or two queen moves of the triangle, best first, written to `out`
// (room for two); their number. Without exactly one white queen and some
// black rook the heuristic is switched off on the node (key stored) and 0
// returned. The triangle squares come from the search data's record:
// bytes 0 the far square, 1 and 2 the side squares, 3 the queen's home
// square, 4 the pinned rook's square; 255 marks an unusable square.
uint8_t GetSuggestedQueenMoves(TChessboard& node, TMove* out);
