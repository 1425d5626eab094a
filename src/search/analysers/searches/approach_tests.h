// Black's resources against White's threat moves: heading for a square
// without allowing a mate in one, and a supported pawn near its promotion.
#pragma once

#include "chess/board/board.h"

// Black (to move) can head for `square` without allowing a mate in one: some
// move of CollectBlackMovesTowardSquare, once made, leaves White no mate in
// one (or no win on material). With White to move White passes first; false
// when White is in check.
bool CanBlackApproachSquareSafely(TChessboard& node, int square);
// The first black pawn in square order (the next one when the first stands
// on `file`) is on one of the first three ranks, and some black piece other
// than the king can take on a first-rank square beside which (on a
// neighbouring file) a black pawn stands on the third rank.
bool HasSupportedBlackPawnNearPromotion(TChessboard& node, int file);
