// Counts of men around the kings.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The black pawns in the five-by-five box centred on the black king, clipped
// to the board.
uint8_t CountBlackPawnsNearBlackKing(const TChessboard& node);
