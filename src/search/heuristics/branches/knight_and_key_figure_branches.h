// SH_CAPTUREKNIGHT and SH_KEYWHITEFIGURE in the position test: a black knight
// that escapes White's grip, and the key white figure bearing on the black
// king's line being taken or screened off while White has nothing better.
// Neither writes any state.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/heuristics/branches/position_test.h"

TBranchVerdict RunCaptureKnightBranch(TChessboard& node, TMove* reply, bool& undecided);
TBranchVerdict RunKeyWhiteFigureBranch(TChessboard& node, TMove* reply, bool& undecided);

// 1 when White's key figure on `key` cannot win the exchange on `target`:
// the figure is gone or cannot go there, or the black man on `defender`
// retakes without being mated at once (a reply that ends White's win counts
// as retaking); 0 when the retake is refused or is answered by mate.
uint8_t KeyFigureExchangeFails(TChessboard& node, int key, int target, int defender);

// White to move: within min(plies, `moves`) plies White has a line in which
// each move leaves Black a single defence (or none against the mate in one)
// and the line ends in mate.
bool HasForcingLineWithSingleDefences(TChessboard& node, int moves);
// The same, after a mate in one is looked for first, with the budget given.
// (Not the logging predicates' search of the same kind, which tries only
// checks and sacrifices.)
bool FindMateWithSingleDefences(TChessboard& node, int budget);
