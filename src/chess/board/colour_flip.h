// Turning a position over to the other side: ranks mirrored top to bottom and
// every piece given the other colour, so White's task becomes Black's.
#pragma once

#include "chess/board/board.h"

// Mirrors the 64 squares top to bottom (rank r to rank 7 - r) and swaps the
// colour of every piece; only the squares change, the caller recounts.
void FlipBoardAndSwapColours(TChessboard& board);
