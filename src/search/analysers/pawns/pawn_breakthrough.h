// Whether a White pawn move that leaves the pawn en prise still wins when
// Black takes it: another pawn promotes safely, a sixth-rank pawn breaks
// through, or a pawn is left that Black can no longer stop.
#pragma once
#include "chess/board/board.h"

// Black to move after White's pawn move to `square`: every Black move onto
// the square is answered by a winning pawn continuation (true when Black has
// no such move).
bool IsBreakthroughAfterCapture(TChessboard& child, int square);
