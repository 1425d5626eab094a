// Discovered checks on the black king by a white move: the mover leaves a
// line between a white line piece and the black king.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The piece on `from`, moving to `to`, stands on a line with the black king
// with nothing between, does not stay on that line, and the first piece behind
// it is a white piece that moves along that kind of line (rook or queen on a
// rank or file, bishop or queen on a diagonal).
bool MoveUncoversWhiteLine(const TChessboard& board, int from, int to);
