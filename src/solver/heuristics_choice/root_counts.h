// Small counts and tests of the root position that the choice of the special
// heuristics weighs.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// One of the packed squares (one per byte, 0xFF none) lies more than two
// squares (king distance) from the black king.
bool HasFarSingleQueenSquare(const TChessboard& node, uint32_t packed);
// The figures of the search data's blocked-figure list that are black pawns.
uint8_t CountListedBlackPawns(const TChessboard& node);
