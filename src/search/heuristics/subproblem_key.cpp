#include "search/heuristics/subproblem_key.h"

uint32_t GetSubproblemKey(const TChessboard& node) { return node.m_nHeuristics ? 1u : 0u; }
