// The walk of a black bishop to a square, counted in moves, for the
// king-zone patterns.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The number of bishop moves a piece needs from `start` to `target` over
// empty squares (the target itself may hold a man): the 64-byte map is filled
// from `start` (255 where no route leads) and the target's entry is returned.
uint8_t GetRouteDistance(const TChessboard& node, uint8_t* distanceMap, int start, int target);
