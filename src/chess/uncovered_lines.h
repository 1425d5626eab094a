// Discovered checks on the black king by a white move: the mover leaves a
// line between a white line piece and the black king.
#pragma once
#include <cstdint>

#include "chess/board.h"

// The piece on `from`, moving to `to`, stands on a line with the black king
// with nothing between, does not stay on that line, and the first piece behind
// it is a white piece that moves along that kind of line (rook or queen on a
// rank or file, bishop or queen on a diagonal).
bool MoveUncoversWhiteLine(const TChessboard& board, int from, int to);

// A white en-passant capture (the black pawn beside `from` on its rank is
// taken) gives check: through the captured pawn's square, along the rank the
// two pawns leave, or by the capturing pawn leaving a line to the black king.
// A pawn capture onto an occupied square takes nothing beside it, and is judged
// as the pawn leaving its square alone. The node is unchanged afterwards.
uint8_t WhiteEnPassantUncoversCheck(TChessboard& board, const TMove& move);
