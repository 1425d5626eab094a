// Black's room to move: the black king's flight squares and whether a black
// pawn can still move. Cheap tests asked at many nodes.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Squares next to the black king that are on the board, hold no black man
// and that White does not attack. The king stays on its square, so a line
// through it counts as blocked; callers that want the king's shadow to count
// lift the king first.
uint8_t CountBlackKingFlightSquares(const TChessboard& node);

// Some black pawn on the 2nd to 7th rank can push onto an empty square or
// take a white man diagonally in front of it (pins are not looked at).
bool IsBlackPawnBlocked(const TChessboard& node);
