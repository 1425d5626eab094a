// Whether Black's queen can really keep checking, so that the rule against
// its repeated checks is worth keeping, with a short pre-solve of the
// position under the strict edge heuristic against a private register.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// 1 keeps SH_DONTLETBLACKQUEENCHECKTWICE, 0 drops it. Runs at the set-up of a
// pass, before any search thread of the pass exists. The node, the strict edge
// parameter, the root board and the problem's register are as they were on
// return (the register keeps only its new capacity).
uint8_t IsQueenCheckTwiceRuleNeeded(TChessboard& node);
// 1 when White mates within the node's plies under the node's heuristics;
// 0 otherwise, also when the search was told to stop.
uint8_t PresolveMate(TChessboard& node);
// The plies of the pre-solve: 15 with at most six men on the board (both
// kings counted), else 13.
uint8_t GetPresolvePlies(const TChessboard& node);
