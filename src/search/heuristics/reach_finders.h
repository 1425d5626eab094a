// Finders of the pieces that reach a square, as the special heuristics' analyses ask them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The white pieces that can capture or move onto the square: pawns capturing
// diagonally (from file - 1, then file + 1), knights, then the first piece of
// each diagonal (up-right, down-right, up-left, down-left) and orthogonal ray
// (down, up, left, right) when it moves along that line. A piece pinned against
// the white king for this move is written with 64 added. Returns the count.
uint8_t FindWhitePiecesThatCanGoTo(const TChessboard& board, int file, int rank, uint8_t* out);
