// Board tests of the black king's surroundings that the root choice of the
// edge heuristics reads. Each is a plain board test: no search, the node is
// left as it was found.
#pragma once

#include "chess/board/board.h"

// The black king is on one of White's first two ranks with a black pawn next
// to him.
bool IsBlackPawnNearLowKing(TChessboard& node);
