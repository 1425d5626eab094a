// The SH_ASSERTBLACKKINGSURROUNDED branch of the position test: a black king
// with more free squares than the material allows is cut as doubtful, unless
// White is about to tighten the net (a promotion, a discovered check, a
// recapture, a king approach, a queen win next to the king, a knight
// sacrifice, a queen exchange). Writes nothing.
#pragma once

#include "chess/board/board.h"
#include "search/heuristics/branches/position_test.h"

TBranchVerdict RunSurroundedKingBranch(TChessboard& node, TMove* reply, bool& undecided);
