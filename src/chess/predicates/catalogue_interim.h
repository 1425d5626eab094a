// Board tests and position predicates that other parts of the catalogue own,
// as the short forcing searches, the route squares and the window-side tests
// call them, before their owners land.
// interim: each is a stand-in under its owner's name with the least
// behaviour its callers rely on; the owners' routines replace them (and this
// file).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// ---- Board tests of the defence ordering.
// interim: complete: sorts the records by the score byte read as a signed
// byte, ascending; equal scores in no set order.
void SortMovesByScore(TMove* begin, TMove* end);

// ---- Pawn-capture tests of the special heuristics.
// interim: a white pawn diagonally below the square (above the second rank)
// can take there without exposing its king.
bool CanWhitePawnTakeOnSquare(const TChessboard& node, int square);
