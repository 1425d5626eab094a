// The forced two-ply exchange at the set-up: White takes the one free black
// officer with its only capturer, Black wins the one white officer it can.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The node after the two plies (a record of the search data's stack), or
// null. The node's flag word and key are the same on return.
TChessboard* FindThreatLine(TChessboard& node);
// Black to move, after White's capture: the one free white officer that
// exactly one black piece wins (taking it where, with that piece lifted, no
// white piece covers the square), with that piece in `attacker`; -1 when no
// officer is won so, or when two are.
int FindLoneBlackWinningCapture(TChessboard& node, int& attacker);
// The black king's flight count after the line (king lifted), 255 without one.
uint8_t CountFlightsAfterThreatLine(TChessboard& node);
