// A shortcut of the forced-mate search: one White rook or queen move to a
// line beside the black king that wins by force.
#pragma once

#include "chess/board/board.h"

// White to move with more than ten plies: some rook or queen move onto a file
// or rank next to the black king's (not from close by, not too far from him)
// keeps the piece safe, checks or threatens mate in four, and leaves Black
// only replies after which White mates within nine plies (or mates at once).
// Ten plies or fewer: false without searching.
bool TryRookMovesNextToBlackKing(TChessboard& node);
