// Small tests around the black king that the White-move scorers read: a white
// pawn about to promote beside the king, and a lone pawn guarding a square.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/analysers/forced_mate/king_zone_reach.h"

// A white pawn on the seventh rank within one file of the black king with the
// eighth-rank square in front of it empty.
bool HasWhitePawnOnSeventhNearBlackKing(const TChessboard& node);

// The square of the only black defender of `square` when it is a black pawn
// that Black does not defend in turn; 0 otherwise.
uint8_t FindLoneDefendingPawn(const TChessboard& node, int square);
