// Where black line pieces cross: a square that several of them reach.
#pragma once

#include "chess/board/board.h"
#include "chess/notation/move.h"

// The move's destination (not holding a black man) lies on the open lines of
// two or more black line pieces on different lines.
bool IsCrossingOfBlackLines(const TChessboard& node, const TMove& move);
