// Positions the best-defence analysis has already searched, as the levels
// look them up: a known position is not searched again but still weighs what
// its first analysis cost.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

class TChessProblem;

// The node's board is in the problem's analysed-positions map under
// (key << 32 | heuristics): its stored node count is then added to the
// problem's node counter and, in the counting form (`counting`, the
// best-defence variants), to the analysis counter as well. False when it is
// not there; nothing is counted then.
bool LookupAnalysedPosition(TChessProblem* problem, const TChessboard* node, uint32_t heuristics,
                            uint32_t key, bool counting);
