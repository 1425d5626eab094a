// Services the pendulum approach test calls before their owners build them.
#pragma once
#include "chess/board/board.h"
#include "chess/notation/move.h"

// interim: the position predicates' free-reply test. Black to move after
// White's answer to the black approach move `approach`: true when some legal
// black move other than the exact reverse of `approach` ends White's win,
// allows no mate in one while White is not in check, or gives check without
// a mate within three plies and either does not go back to the approach
// move's start square or leaves Black another piece move without a quick mate.
bool BlackHasFreeReply(TChessboard& node, const TMove& approach);
