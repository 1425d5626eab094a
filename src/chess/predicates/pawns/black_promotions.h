// Black pawns about to promote.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The largest gain of a black promotion next move: over the black pawns on the
// second rank, 8 (a queen for a pawn) for a push onto an empty square, 8 plus
// the value of the white piece taken for a capture diagonally below; 0 when no
// black pawn can promote. Pins are not looked at.
uint8_t GetBlackPromotionThreat(const TChessboard& node);
