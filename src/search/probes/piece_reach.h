// What a single piece can still reach: a white rook's safety on its square.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// What the white rook on (file, rank) of `child` (Black to move) keeps of its
// value: 5 when no black man can legally take it there (every attacker pinned
// off the line, the king only onto a guarded square), else 0.
uint8_t RookEscapeSteps(TChessboard& child, int file, int rank);
