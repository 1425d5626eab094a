// Small tests of one file of the board that the sea-snake services answer
// for other searches.
#pragma once

#include "chess/board/board.h"

// Black attacks a square of `file` above `rank`, up to the seventh rank.
bool IsFileAheadAttackedByBlack(const TChessboard& node, int file, int rank);
