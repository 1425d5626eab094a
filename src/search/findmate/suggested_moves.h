// Puts the queen moves of the zugzwang triangle at the front of a move list.
#pragma once
#include "chess/board/board.h"
#include "chess/notation/move.h"

// Each list entry from the second on that equals a suggested queen move
// (from, to and the promotion kind) moves to the front, the entries before
// it shifting back by one.
void PutSuggestedMovesFirst(TChessboard* node, int count, TMove* moves);
