// The unique-line test of the best-defence analysis: does Black have a way to
// keep White to exactly one key move at every turn down to the mate? A defence
// with that property is the most instructive one to show. Each black reply is
// answered by a full single-thread solve of the plies that remain, so callers
// ask this only of deep positions.
#pragma once

#include "chess/notation/move.h"

struct TChessboard;

namespace solve {

// White to move in `node` and `key` one of White's key moves there: true when,
// after the key, Black can force a line in which White always has exactly one
// key move. The problem's solve mode and found-so-far callback are set to
// "all keys, report nothing" for the test and put back afterwards, also when
// the solver throws.
bool KeyLeadsToUniqueLine(TChessboard& node, const TMove& key);

// Black to move in `node`: true when some black reply, taken in generation
// order, leaves White exactly one key move that either mates at once or again
// leads to a unique line. The first such reply decides. The state part of the
// node's search data is as before on return.
bool BlackCanForceUniqueLine(TChessboard& node);

} // namespace solve
