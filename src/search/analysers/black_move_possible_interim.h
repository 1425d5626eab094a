// Whether a black piece can go to a square, asked by the board tests before
// the analysers' own per-kind reach test exists.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: answered from the piece's generated moves (a king step only onto a
// square White does not attack with the king lifted; castling as generated);
// pins are the caller's part. The analysers' per-kind test replaces it.
uint8_t IsBlackMovePossible(TChessboard& node, int from, int to, int flag);
