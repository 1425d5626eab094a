// Stalemate tests: is Black left without a move?
#pragma once
#include "chess/board/board.h"

// Black is not in check and has no legal move (the one-colour pass of the
// black king does not count). The node is not changed.
bool IsBlackStalemated(TChessboard* node);
// Every white move onto the square that the move-maker accepts stalemates
// Black (true also when there is none). Only child records are written.
bool DoAllWhiteMovesStalemate(TChessboard* node, int square);
