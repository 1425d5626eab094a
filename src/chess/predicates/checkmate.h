// Checkmate verdict of a position.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// 0 when the side to move (White when m_nPlies is odd) is not mated; 1 when it
// is; with withKind and Black mated, 1 plus the mate kind: 1 a plain mate,
// 2 a model mate, 3 an ideal mate. The node is not changed.
uint8_t IsCheckmate(TChessboard* node, bool withKind);
