// Preparation of the search data at the root of a solve: the special
// heuristics and their parameters are derived from the position before the
// root moves are searched.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "solver/heuristics_choice/root_survey.h"

// Rebuilds the node's flag word and sub-problem key, writes the heuristics'
// parameters and the survey into its search data, and returns the root flags
// word for m_nFlags112. `count` (the number of root moves) is not used. The
// entry -1 of `estimates` is removed; an empty map ends the preparation early.
uint16_t InitSearchData(TChessboard* node, int count, TRootEstimates& estimates);
// The resets at the start of the preparation: the ply tables, the heuristic
// parameters, the figure bytes and the per-solve lists of the search data.
void ResetSearchDataForPreparation(TChessboard& node);
