// Black's units that can move, as the safe-mode analysis counts them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// The black units with a legal move, a pawn counting only with a capture or
// en passant (White passes first when to move); squares listed, count returned.
uint8_t ListMobileBlackUnits(TChessboard& node, int unused, SquareList23& out);
// The same with every pawn move counting.
uint8_t ListMovableBlackUnits(TChessboard& node, SquareList23& out);
// As ListMobileBlackUnits, always by full move generation.
uint8_t ListMobileBlackUnitsByGeneration(TChessboard& node, SquareList23& out);
// ListMobileBlackUnitsByGeneration without the list.
uint8_t CountMobileBlackUnits(TChessboard& node);
