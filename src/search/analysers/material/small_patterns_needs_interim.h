// Services of the solving driver and the board tests that the small pattern
// tests of the move ordering call before their owners build them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// interim: the rook-win search of the board tests is not built; White never
// wins the black rook.
bool CanWhiteWinBlackRook(TChessboard& node, int plies);
// interim: the search data has no place yet for the first move of the rook
// win; a null move.
TMove GetRookWinFirstMove(const TChessboard& node);

// interim: the driver's pawn-path test is not built here. With the piece on b
// lifted, the squares of the white pawn a's file from the rank after a's up
// to the seventh rank hold no pawn and have no black pawn beside them.
bool IsPawnPathFreeWithout(TChessboard& node, int a, int b);
