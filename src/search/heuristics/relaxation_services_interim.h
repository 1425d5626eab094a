// Board services of other subsystems that the relaxation of the special
// heuristics and the root pre-analysis call, before their owners build them.
// interim: each is a stand-in with the least behaviour its callers rely on;
// the owners' routines replace them (and this file).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/predicates/search_predicates_interim.h"
#include "chess/queries/black_mobility.h"


// interim: the forced-mate mode suggestion is not built; 0 (no suggestion).
uint16_t SuggestFindForcedMateMode(TChessboard& node, int16_t whiteMaterial, int16_t blackMaterial,
                                   uint8_t flights);
// interim: writes a non-zero suggestion only as far as the relaxation needs:
// the mode goes up by the high byte, the allowance is the low byte, and the
// verification is used up.
void ApplyFindForcedMateMode(TChessboard& node, uint16_t suggestion);
