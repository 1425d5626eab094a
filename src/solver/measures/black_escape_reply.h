// Whether Black escapes a White move at once: the quick White-move probes ask
// it of each move they try.
#pragma once

#include "chess/board/board.h"

// Black (to move) has a reply that the move-maker finds unwinnable, that the
// special heuristics cut, or for which the short mate probe answers. The test
// runs with SH_FINDFORCEDMATE cleared, as without the forced-mate search.
bool HasBlackEscapeReply(TChessboard& node);
