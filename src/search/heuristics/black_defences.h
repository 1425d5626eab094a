// Short answers about Black's replies in a node where Black is to move, for
// the special heuristics: is there exactly one reply that is not mated at
// once, and which.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// 1 with the only defence in `out`: exactly one legal reply (the excluded
// square as destination left out) that is not answered by a mate in one,
// an interposition of another man against a check that is so answered not
// counting; 2 when Black is in check and every legal reply is such an
// interposition, or Black is mated; 0 with more defences, with more than one
// flight square of the black king (two with an excluded square), without a
// legal move out of check, or after a reply that ends White's win on
// material. `out` may be written even when the answer is 0.
uint8_t FindOnlyBlackDefence(TChessboard& node, TMove* out, int8_t excluded);
