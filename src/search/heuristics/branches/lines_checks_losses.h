// Four branches of the position test, run after a black move: SH_KEYLINE and
// SH_KEYDIAGONAL keep Black's line pieces off the composer's key line,
// SH_DONTLETBLACKQUEENCHECKTWICE stops lines in which the black queen escapes
// by repeated checks, and SH_DONTLOSEANYFIGURES stops lines in which White
// loses material; with the quicker-mate rescue the last one tries.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/heuristics/branches/position_test.h"

// The quicker-mate search within 11 (9) plies, run with the edge heuristic
// forced on (incl.corner, not strict, no C lead, no A flag, no running
// deferred edge check) when the black king stands on the edge or on b2, b7,
// g2 or g7. The node's flag word, key, those parameters and bit 0x100 are
// back as they were on return. Positive: a mate; 0: none.
int8_t QuickerMateWithEdgeSetting11(TChessboard& node);
int8_t QuickerMateWithEdgeSetting9(TChessboard& node);

TBranchVerdict RunKeyLineBranch(TChessboard& node, TMove* reply, bool& undecided);
TBranchVerdict RunKeyDiagonalBranch(TChessboard& node, TMove* reply, bool& undecided);
TBranchVerdict RunQueenCheckTwiceBranch(TChessboard& node, TMove* reply, bool& undecided);
TBranchVerdict RunDontLoseFiguresBranch(TChessboard& node, TMove* reply, bool& undecided);
