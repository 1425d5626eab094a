// Whole move lists of one side for the levels that take every move at once.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

namespace findmate {

// Room of a level's move list (every move of a side, promotions four times).
constexpr int kMaxLevelMoves = 256;

// White's moves: the evasions in check, else the moves of every white piece
// from a1 to h8, in that order. Returns their number.
uint8_t GenerateAllWhiteMoves(const TChessboard& node, TMove* moves);
// The same for Black.
uint8_t GenerateAllBlackMoves(const TChessboard& node, TMove* moves);

} // namespace findmate
