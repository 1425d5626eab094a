// The register key of a node's special-heuristics setting.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the fold of the active heuristics' parameters is missing; the key
// is 0 for a node without heuristics and 1 otherwise, so nodes differ in
// their register entries only by the flag word.
uint32_t GetSubproblemKey(const TChessboard& node);
inline uint32_t GetSubproblemKey(const TChessboard* node) { return GetSubproblemKey(*node); }
