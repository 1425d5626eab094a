// Whether one White move of a piece brings its attack onto a square next to
// the black king.
#pragma once
#include "chess/board/board.h"

// True when a legal (as far as pins go) move of the white piece on `square`
// attacks a square next to the black king, directly or by uncovering a line.
// The node is unchanged on return.
bool CanPieceReachKingZone(TChessboard& node, int square);
