// A small test around the black king that the White-move scorers read: a lone
// pawn guarding a square.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/analysers/forced_mate/king_zone_reach.h"

// The square of the only black defender of `square` when it is a black pawn
// that Black does not defend in turn; 0 otherwise.
uint8_t FindLoneDefendingPawn(const TChessboard& node, int square);
