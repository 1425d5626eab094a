// Passing within a search line. Both are called on a child record that already
// holds a copy of the parent with m_pPrev set; the pass is recorded as a move
// from the king's square to itself.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// White passes (the node has White to move); always 1. Callers use it only
// when White is not in check.
uint8_t MakeWhiteNullMove(TChessboard& node);
// Black passes; 0, with nothing changed, when Black is in check in the parent.
uint8_t MakeBlackNullMove(TChessboard& node);
