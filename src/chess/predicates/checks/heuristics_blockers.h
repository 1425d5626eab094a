// The pieces of one side, the king excepted, that can step onto an empty
// square without capturing: the interposers of the evasion generators.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/finders.h"

// White: a pawn one square below (or two below for a square on rank 3 with
// the square below empty), the knights, the queen, the rooks and the bishops
// along clear lines. Writes (file, rank) pairs; the list holds 16 pairs.
// Pins are not looked at.
uint8_t ListWhiteBlockersOfSquare(const TChessboard& board, int file, int rank, TSquarePair* list);
// Black: a pawn one square above (or two above for a square on rank 4 with
// the square above empty), the knights in the order of the knight row, the
// first bishop or queen on the diagonals (up-right, down-right, up-left,
// down-left), the first rook or queen below, above, left and right.
uint8_t ListBlackBlockersOfSquare(const TChessboard& board, int file, int rank, TSquarePair* list);
