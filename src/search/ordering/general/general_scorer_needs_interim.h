// Services of the white-move analysers that the general scorer calls before
// their owners build them.
#pragma once
#include "chess/board/board.h"
#include "chess/notation/move.h"

// interim: the survival test of Black's replies is not built; Black is taken
// to survive (no special mate is recognised).
bool CanBlackSurviveAfter(TChessboard& child);

// interim: the promotion effect test of the analysers is not built; a
// promotion counts as effective only when it checks (tested by the caller).
bool IsPromotionEffective(TChessboard& child, int square);

// interim: the queen-mate square test of the analysers is not built (it plays
// Black's best reply and asks whether the queen still mates from the square);
// no queen move counts as a queen mate.
bool IsQueenMateSquare(TChessboard& child, int square, const TMove& reply);

// interim: the pawn-race test after Black's best reply is not built; the race
// is taken to succeed (no penalty).
bool CanPawnRaceSucceed(TChessboard& child, const TMove& reply);
