// Services of the position predicates that the sea-snake generator's tests
// call before their owners build them.
// interim: each is a stand-in with the least behaviour its callers rely on;
// the owners' routines replace them (and this file).
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the owner's routine is missing. White to move: 1 when some White
// move leaves Black no legal reply while in check, or exactly one surviving
// reply and that is the move from `a` to `b`; a reply survives when it is
// played and White then has neither a mate within three plies nor the short
// mate (a reply that ends White's win always survives).
uint8_t CanWhiteForcePieceBack(TChessboard& node, uint8_t a, uint8_t b);

// interim: the owner's routine is missing; the budgeted tracked-piece mate of
// the position predicates (mate in one, register, quicker mate by the depth,
// then the budgeted search) stands in with `depth` as its budget.
uint8_t FindTrackedPieceMateWithDepth(TChessboard& node, int depth, uint8_t tracked, uint8_t goal);

// interim: the owner's routine is missing; the same budgeted search serves
// as the recursive body of the tracked-piece mate.
uint8_t ContinueTrackedPieceMate(TChessboard& node, int budget, uint8_t tracked, uint8_t goal);
