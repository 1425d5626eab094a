// Services of the forced-mate search that position predicates call before
// the forced-mate search exists.
// interim: each is a stand-in; its owner replaces it (and this file).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// interim: the filter of White's moves by their relation to the black king is
// missing; every White move (the evasions in check) is a candidate, so a
// search over them misses nothing. `mode` is not used. Room for 256.
uint8_t GenerateWhiteMovesForShortMate(TChessboard& node, uint8_t mode, TMove* out);
