// Tests that serve only the last stage of the general White-move scorer (the
// endgame nets and the final factors); the stage itself is declared with the
// other stages in general_scorer_stages.h.
#pragma once
#include "chess/board/board.h"
#include "chess/notation/move.h"

// Would White's `move` have been legal on `grandparent` (the position two
// plies before the move's own node)? False when the to-square held a white
// piece, the from-square no white piece, or a line move crosses an occupied
// square; a king move is legal when Black did not attack its to-square; any
// other piece unless it was pinned against the white king and leaves the
// pinning line (a piece on an edge counts as pinned only along that edge
// when the white king stands on the same edge).
bool WasMoveLegalTwoPliesAgo(const TChessboard& grandparent, const TMove& move);

// Black passes on a copy of `child` (false when Black may not pass); then
// White mates at once, or, with more than one ply left, within three plies
// (on a copy cut to three plies when four or more remain) or by the quick
// mate searches. `child` itself is left as it was; its next stack records
// are used.
bool QuickMateAfterPass(TChessboard& child);
