// Board tests the measures call whose owners are not built yet.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the special-heuristics test IsSafeBlackMove; here only a legal move
// (the black king not left in check) onto a square White does not attack, with
// no exchange count against Black's defenders.
bool IsSafeBlackMove(const TChessboard& node, int from, int to);
