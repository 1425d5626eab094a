// Tests over Black's replies and a move filter that the forcing-line search
// calls, before their owners build them.
// interim: each is a stand-in with the least behaviour its caller relies on;
// the owners' routines replace them (and this file).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// interim: the queen-trap patterns are not recognised; false (the forcing
// search then goes on as if no pattern held).
bool IsWhiteQueenTrapPattern(TChessboard& node);
// interim: the marked-square reply test is not built; false.
bool DoAllRepliesFailAfterMarkedMove(TChessboard& node);
// interim: the capture and mobility rule of the filter is not built; every
// move is kept (returns count).
uint8_t FilterMovesByBlackCaptures(TChessboard& node, TMove* moves, uint8_t count);
