// Services the quick White-move probes call whose owners are not built yet.
#pragma once

#include "chess/board/board.h"

// interim: the heuristics-free variant under SH_FINDFORCEDMATE is only the
// same test with that bit cleared for the call.
// Black (to move) has a reply that White cannot win against at once: one that
// the move-maker finds unwinnable, that the special heuristics cut, or that a
// short mate probe does not refute.
bool HasBlackEscapeReply(TChessboard& node);
