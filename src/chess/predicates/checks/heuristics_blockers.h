// The black pieces, the king excepted, that can step onto an empty square
// without capturing: the interposers of Black's evasions (White's come from
// FindWhitePiecesThatCanMoveTo).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/finders.h"

// Black: a pawn one square above (or two above for a square on rank 4 with
// the square above empty), the knights in the order of the knight row, the
// first bishop or queen on the diagonals (up-right, down-right, up-left,
// down-left), the first rook or queen below, above, left and right.
uint8_t ListBlackBlockersOfSquare(const TChessboard& board, int file, int rank, TSquarePair* list);
