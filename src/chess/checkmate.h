// Checkmate verdict of a position.
#pragma once
#include <cstdint>

#include "chess/board.h"

// 0 when the side to move is not mated; 1 mate; with withKind and Black mated
// 1 a plain mate, 2 a model mate, 3 an ideal mate.
// interim: the checkmate test is not built; it always answers 0.
uint8_t IsCheckmate(TChessboard* node, bool withKind);
