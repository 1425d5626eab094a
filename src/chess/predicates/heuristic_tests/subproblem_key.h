// The register key of a node's special-heuristics setting: a 32-bit
// fingerprint folded from the parameters of the active heuristics. Two nodes
// share register entries exactly when both their flag words and their keys
// are equal, so the fold must stay bit for bit the same.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// 0 for a node without heuristics. Reads the node, its search data, its
// problem and, for the figure list, the reference board; changes nothing.
uint32_t GetSubproblemKey(const TChessboard& node);
inline uint32_t GetSubproblemKey(const TChessboard* node) {
    return GetSubproblemKey(*node);
}
