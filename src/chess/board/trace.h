// Following a piece of the root position down the chain of moves to a node.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Where the piece that stood on `square` at the root stands at `node`, or 255
// when a move of the chain captured it. Only the from and to squares are read:
// a pass keeps the square, castling follows the king only, and a pawn taken en
// passant is not seen as captured. A node without a parent gives the square back.
uint8_t TraceRootPieceSquare(const TChessboard& node, int square);
// The same walk leaving out the first move after the root: where the piece
// that stood on `square` after that move stands now (255 when taken).
uint8_t TraceSquareAfterFirstMove(const TChessboard& node, int square);
// The other way: where the piece now on `square` stood at the root, following
// the moves of the chain back (a pass leaves the square; the root's own last
// move is not used).
uint8_t TraceSquareBackThroughMoves(const TChessboard& node, int square);
