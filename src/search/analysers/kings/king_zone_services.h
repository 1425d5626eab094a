// A small test around the black king that the White-move scorers read: a lone
// pawn guarding a square.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/analysers/forced_mate/king_zone_reach.h"

