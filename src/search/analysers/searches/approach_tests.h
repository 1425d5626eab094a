// Black's resources against White's threat moves: heading for a square
// without allowing a mate in one, and a supported pawn near its promotion.
#pragma once

#include "chess/board/board.h"

// On Black's ply: some black move to `square` survives without a mate in one
// (or leaves White short of material to win). On White's ply White passes
// first; false when White is in check.
bool CanBlackAvoidMateInOne(TChessboard& node, int square);
// The lowest black pawn (the next one when the lowest stands on `file`) is on
// the first three ranks, and for some file a black pawn on the third rank
// beside it goes with a black piece that can take on that file's first-rank
// square.
bool CanBlackPawnBeTakenNearPromotion(const TChessboard& node, int file);
