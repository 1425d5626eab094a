// Whether a thin ending just reached through a capture still holds a white
// promotion that Black cannot stop. When it does not, the node is marked
// (F112_LONG_PROBLEM in m_nFlags112); the mark travels into the node's
// children and tells the later ordering stages that no promotion race is to
// be expected. The move list is never touched.
#pragma once
#include "chess/board/board.h"

// The node has White to move and lies below the root. The test runs at most
// once along a line: a marked node is left alone.
void PromotionRacePreTest(TChessboard& node);
