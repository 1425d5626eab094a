// Services of the white-move analysers that the general scorer calls before
// their owners build them.
#pragma once
#include "chess/board/board.h"

// interim: the survival test of Black's replies is not built; Black is taken
// to survive (no special mate is recognised).
bool CanBlackSurviveAfter(TChessboard& child);
