// Can one black piece move at all? One legal step is enough for a line piece:
// a line piece that cannot make a one-square step cannot move.
#pragma once
#include "chess/board/board.h"

// The black knight on the square has a jump onto a square without a black
// piece that does not expose its king (knight-table order).
bool CanBlackKnightMove(const TChessboard& node, int file, int rank);
// The black piece on the square has a legal one-square step along a rank or
// file (west, east, south, north) onto a square without a black piece.
bool CanBlackRookMove(const TChessboard& node, int file, int rank);
// The same along the diagonals (south-west, north-west, south-east, north-east).
bool CanBlackBishopMove(const TChessboard& node, int file, int rank);
