// Stalemate tests.
#pragma once
#include "chess/board.h"

// Black is not in check and has no legal move; the node is not changed.
// interim: the stalemate test is not built; it always answers false.
bool IsBlackStalemated(TChessboard* node);
