// Board tests of the move analysers that the endgame pass's second group of
// facts asks before they are built.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the analysers' own walk is not built; this one counts bishop moves
// over empty squares.
// With the white queen on `queenSquare` lifted, the fewest moves the black
// bishop on `bishopSquare` needs to reach a square of its colour next to the
// black king (0 when it stands there); 255 none.
uint8_t BlackKingStepsToBishop(const TChessboard& node, int bishopSquare, int queenSquare);
