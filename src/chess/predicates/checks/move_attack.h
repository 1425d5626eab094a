// Whether a white move leaves a square attacked: by the moved man from its
// target or by a white line piece that the move unmasks.
#pragma once

#include "chess/board/board.h"
#include "chess/notation/move.h"

// After the white move (White to move), `square` is attacked by the moved man
// from its target (a pawn reaching the eighth rank as the piece it becomes),
// or by a white line piece the move unmasks; a man (not a pawn) leaving the
// square itself counts as attacking it. The node is left as it was found.
bool DoesWhiteMoveAttackSquare(TChessboard& node, const TMove& move, int square);
