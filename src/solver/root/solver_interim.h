// Services of the root drivers that later work builds: the forced-mate root
// searches.
// interim: each answers as its callers' plain path needs (no heuristics, no
// forced-mate key).
#pragma once
#include <cstdint>

#include "chess/notation/move.h"

struct TChessboard;

// interim: the forced-mate roots are not built: no first move is proved (0).
int RunFindForcedMate(TChessboard* root);
int RunFindForcedMateLogged(TChessboard* root);
