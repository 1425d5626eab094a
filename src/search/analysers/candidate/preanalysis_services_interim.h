// Services of the white-move analysers, the mate-search core and the
// sea-snake heuristic that the root pre-analysis and the choice of the root
// order call, before their owners build them.
// interim: each is a stand-in with the least behaviour its callers rely on;
// the owners' routines replace them (and this file).
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "problems/problem.h"
// The root order reaches the finished blocked-position test through here.
#include "search/analysers/kings/white_figure_blocking.h"

// The move's destination (not holding a black man) lies on the open lines of
// two or more black line pieces on different lines.
bool IsCrossingOfBlackLines(const TChessboard& node, const TMove& move);
