// Flight squares around the black king.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// 1 when some neighbour of (file, rank), the black king's square, holds no
// black piece and is not attacked by White with the king lifted (so squares
// behind it on a checking line count as attacked); the king is put back.
uint8_t BlackKingHasFlightSquare(TChessboard& node, int file, int rank);
