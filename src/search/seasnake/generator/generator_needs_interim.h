// Services of the position predicates that the sea-snake generator's tests
// call before their owners build them.
// interim: each is a stand-in with the least behaviour its callers rely on;
// the owners' routines replace them (and this file).
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the owner's routine is missing; the budgeted tracked-piece mate of
// the position predicates (mate in one, register, quicker mate by the depth,
// then the budgeted search) stands in with `depth` as its budget.
uint8_t FindTrackedPieceMateWithDepth(TChessboard& node, int depth, uint8_t tracked, uint8_t goal);

// interim: the owner's routine is missing; the same budgeted search serves
// as the recursive body of the tracked-piece mate.
uint8_t ContinueTrackedPieceMate(TChessboard& node, int budget, uint8_t tracked, uint8_t goal);
