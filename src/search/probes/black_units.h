// Black's units that can move, as the safe-mode analysis counts them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// The black units with a legal move, every pawn move counting (White passes
// first when to move); squares listed, count returned.
uint8_t ListMovableBlackUnits(TChessboard& node, SquareList23& out);
