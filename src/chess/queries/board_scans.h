// Short scans of a node for single callers of the heuristics and the
// orderings: the white diagonal slider on a ray, the last white pawn, and the
// predicate that is always true.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// From (file + fileStep, rank + rankStep) on: the square of the first piece
// met when it is a white bishop or queen, else 255 (also off the board).
uint8_t FindWhiteDiagonalSliderOnRay(const TChessboard& node, int file, int rank, int fileStep, int rankStep);

// The highest square holding a white pawn; 255 without one.
uint8_t FindLastWhitePawnSquare(const TChessboard& node);
