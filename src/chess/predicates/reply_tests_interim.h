// A move filter that the forcing-line search calls, before its owner builds it.
// interim: a stand-in with the least behaviour its caller relies on; the
// owner's routine replaces it (and this file).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// interim: the capture and mobility rule of the filter is not built; every
// move is kept (returns count).
uint8_t FilterMovesByBlackCaptures(TChessboard& node, TMove* moves, uint8_t count);
