// Small board facts the set-up of the White-move ordering weighs.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Black men other than pawns, the king included, on the 3 x 3 box around the
// black king (clipped to the board).
int CountBlackMenAroundKing(const TChessboard& node);
// SH_KEEPKINGONTHEEDGE or SH_KEEPKINGWITHINEXTEDGE is on, or `withSurrounded`
// and SH_ASSERTBLACKKINGSURROUNDED is on.
bool HasKingConfiningHeuristic(const TChessboard& node, bool withSurrounded);
