// The screening of a White move at the root by the special heuristics: the
// same cut rules as the attacker levels apply to their moves.
#pragma once
#include <cstdint>

struct TChessboard;

// After White's move from `node` to `child` in a heuristic pass: 0 keeps the
// move (the child's word or flags may have been changed), else the flag of
// the heuristic that drops it. A caller that keeps a moves log leaves that
// flag in the search data's cut reason, which the log line of the drop reads.
uint32_t ScreenWhiteMoveByHeuristics(TChessboard* node, TChessboard* child);
