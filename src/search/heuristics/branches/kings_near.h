// The kings-near branch of the position test: the white king must stay close
// enough to the black king to take part in the mate in the moves left, unless
// White's material mates without it or a pawn race is already won.
#pragma once

#include "chess/board/board.h"
#include "search/heuristics/branches/position_test.h"

// White has a pawn and two officers or more and Black only the king, and some
// white pawn reaches the eighth rank within White's moves left.
bool IsWhitePawnRaceWon(const TChessboard& node);
// The race above, or, with Black down to the king and one more man, a legal
// white capture (of each white man, in square order) after which it holds.
bool IsWhitePawnRaceWinning(TChessboard& node);

TBranchVerdict RunKingsNearBranch(TChessboard& node, TMove* reply, bool& undecided);
