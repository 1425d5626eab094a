// The branches of the position test that hold the black king to a corner
// (SH_KEEPKINGNEARCORNER) and to the board's edge (SH_KEEPKINGONTHEEDGE in
// its plain, strict and almost-strict forms). They cut, accept or hand on;
// the only writes are the reply's mark 0x20 and the deferred edge check's
// ply limit in the search data.
#pragma once

#include "chess/board/board.h"
#include "search/heuristics/branches/position_test.h"

TBranchVerdict RunNearCornerBranch(TChessboard& node, TMove* reply, bool& undecided);
TBranchVerdict RunKingOnEdgeBranch(TChessboard& node, TMove* reply, bool& undecided);
