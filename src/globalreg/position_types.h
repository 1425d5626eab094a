// Position types of the global register: the material on the board condensed
// into a 64-bit key.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The plain key: one hexadecimal digit per man besides the kings (white queen,
// rook, bishop, knight, pawn 1 to 5, the black ones 6 to 10, in that order),
// doubled; 0 for bare kings and for more than five men besides the kings.
uint64_t GetPosTypeKey(const TChessboard& board);
