// Services of the special heuristics and the mate-search core used before
// those subsystems exist.
// interim: every routine here is a stand-in with the least behaviour its
// callers rely on; the real routines replace them (and this file).
#pragma once
#include <cstdint>

#include "chess/notation/move.h"
#include "search/heuristics/subproblem_key.h"

struct TChessboard;

// interim: White's legal moves that end on the square, taken from the full
// legal move list in its order (the own order of the listing, its double-check
// shortcut and its slot walk are missing). Room for 248.
int ListWhiteMovesToSquare(TChessboard* node, int square, TMove* moves);
