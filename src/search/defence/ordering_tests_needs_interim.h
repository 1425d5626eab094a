// Board questions that the material tests of the reply ordering ask before
// their owners answer them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the board tests' own capture-threat value is missing; this form
// takes the most valuable black bishop, rook, queen or knight that White can
// take at once (in check: the checker, or what the king takes), without
// weighing the exchange that follows.
uint8_t GetWhiteCaptureThreatValue(TChessboard& node);
