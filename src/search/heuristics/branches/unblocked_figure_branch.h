// SH_DONTLETFIGUREUNBLOCK in the position test: chosen black pieces, the
// figures, must stay on their squares. A line in which a figure leaves is
// cut as "mate doubtful" unless White visibly profits from the move: it wins
// the figure, mates quickly, or has material enough around the black king.
// With "EFF" every move of a figure is judged, otherwise only its first
// departure from its listed square.
#pragma once

#include "chess/board/board.h"
#include "search/heuristics/branches/position_test.h"

TBranchVerdict RunUnblockedFigureBranch(TChessboard& node, TMove* reply, bool& undecided);
