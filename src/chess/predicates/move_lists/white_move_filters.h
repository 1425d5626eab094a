// The count of a white piece's checking moves.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Rule: the number of legal moves of the white piece on `square` that give
// check (castling counts when its rook checks); 0 unless White is to move.
// The flag is not read.
uint8_t GenerateWhitePieceMovesAgainstBlackKing(TChessboard& node, int square, int flag);
