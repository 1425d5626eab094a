// Verdicts that need no search level: checkmate of the side to move, and the
// verdict that the material alone allows.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// 0 when the side to move (White when m_nPlies is odd) is not mated; 1 when it
// is; with withKind and Black mated, 1 plus the mate kind: 1 a plain mate,
// 2 a model mate, 3 an ideal mate. The node is not changed.
uint8_t IsCheckmate(TChessboard* node, bool withKind);

// The verdict of the piece counts alone: 0 when the material left cannot
// mate; 255 when it is undecided (the global register decides); otherwise
// the answer of the short mate test that the material calls for (a mate in
// one, or in two: with more plies left on a copy in the next stack record
// cut to three plies). The node is not changed.
uint8_t QuickMaterialVerdict(TChessboard& node);
