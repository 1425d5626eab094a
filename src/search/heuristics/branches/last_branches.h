// The last heuristic branches of the position test: the reduction to a
// global-register ending, SH_DONTLEAVEMAINDIAGONAL, SH_SEASNAKE,
// SH_SWEEPINGWHITEROOK and SH_ONECOLORPLAYPOSSIBLE. None writes any state.
#pragma once

#include "chess/board/board.h"
#include "search/heuristics/branches/position_test.h"

// A black pawn stands on a square next to the black king.
bool HasBlackPawnNextToBlackKing(const TChessboard& node);

// The branches, in the order the test runs them.
TBranchVerdict RunGlobalRegisterReductionBranch(TChessboard& node, TMove* reply, bool& undecided);
TBranchVerdict RunMainDiagonalBranch(TChessboard& node, TMove* reply, bool& undecided);
TBranchVerdict RunSeaSnakeQueenBranch(TChessboard& node, TMove* reply, bool& undecided);
TBranchVerdict RunSweepingWhiteRookBranch(TChessboard& node, TMove* reply, bool& undecided);
TBranchVerdict RunOneColourPlayBranch(TChessboard& node, TMove* reply, bool& undecided);
