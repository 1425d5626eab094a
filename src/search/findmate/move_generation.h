// Whole move lists of one side for the levels that take every move at once.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/notation/move.h"

namespace findmate {

// Room of a level's move list (every move of a side, promotions four times).
constexpr int kMaxLevelMoves = 256;

// Every move of a side, in check its evasions (the generators' own lists).
using ::GenerateAllBlackMoves;
using ::GenerateAllWhiteMoves;

} // namespace findmate
