// Following a piece of the root position down the chain of moves to a node.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Where the piece that stood on `square` at the root stands at `node`, or 255
// when a move of the chain captured it. Only the from and to squares are read:
// a pass keeps the square, castling follows the king only, and a pawn taken en
// passant is not seen as captured. A node without a parent gives the square back.
uint8_t TraceRootPieceSquare(const TChessboard& node, int square);
