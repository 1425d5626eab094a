// What single pieces can still reach: a white rook's safety on its square and
// the lines a listed black figure opens for another when it moves.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// What the white rook on (file, rank) of `child` (Black to move) keeps of its
// value: 5 when no black man can legally take it there (every attacker pinned
// off the line, the king only onto a guarded square), else 0.
uint8_t RookEscapeSteps(TChessboard& child, int file, int rank);
// Non-zero when a square listed figure i left (the last move's from square,
// then i's listed square), now empty, is one listed figure j can move to:
// a knight jump, a king step, a pawn step, or a clear bishop, rook or queen line.
uint8_t IsFigureFreedThrough(const TChessboard& node, int j, int i);
