// Whether White has any candidate move of the current forced-mate threat
// mode: the first-move form of the mode's list, in which the cheap sources
// come first and the first one that yields a move ends the search. The defence
// ordering asks it after each black reply; a count of 0 marks the reply as a
// likely refutation. The records written are scratch.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// White to move; `moves` room for 256; `flag` the knight-cycle flag (read by
// modes 1 and 2). 0 when White has no candidate, or the mode is above 9.
uint8_t DispatchForcedMateCandidates(TChessboard& node, TMove* moves, uint8_t flag);

// The first-move generator of modes 1-9: <true> first members, <false> second.
template <int Mode, bool First> uint8_t GenerateForcedMateCandidates(TChessboard& node, TMove* moves, uint8_t flag);
