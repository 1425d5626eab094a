// The forced-mate candidate dispatcher that the closing terms of the defence
// ordering ask.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// interim: the candidate generators of the forced-mate modes are not built; every mode from 0 to 9 takes White's legal moves (the mode-0 list, without its two-queen capture rule) as its candidates.
// White's candidate moves of the search data's forced-mate mode written to
// `moves` (room for 256); 0 when there is none or the mode is above 9.
uint8_t DispatchForcedMateCandidates(TChessboard& node, TMove* moves, uint8_t flag);
