// Services of the FindMate levels that later work builds (the searches with
// additional moves, the tempo manoeuvre), as the levels call them.
// interim: each answers as if its manoeuvre never applied; the levels then
// search the plain way.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

class TChessProblem;

// interim: false (no quicker mate with additional moves is looked for).
bool LookForQuickerMateWithAdditionalMoves(TChessboard* node);
// interim: false (no tempo manoeuvre).
bool TryPinnedRookTempo(TChessboard* node, int mode);

