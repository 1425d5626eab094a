// Board questions the set-up of the reply ordering asks before their owners
// answer them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the mate-search core's own finder is missing; this form scans the
// squares in ascending order for a white bishop, rook, queen or knight.
// 255 when none.
uint8_t FindFirstWhiteFigure(const TChessboard& node);
