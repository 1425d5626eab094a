// The quick test that the defender level makes on a position after a Black
// reply before it searches it with all its plies: a quicker-mate search with
// the budget the position allows and, when that finds nothing and the budget
// was small, a few kinds of forcing White moves (queen promotions, queen
// moves into the opposition, checks and threats, captures of the black queen
// or of a freshly promoted piece), each proved by short quicker-mate searches
// after every Black reply.
#pragma once

#include "chess/board/board.h"

// White to move. True when a mate was proved; the node is unchanged. False at
// once while a short-mate probe runs.
bool LookForQuickerMateWithAdditionalMoves(TChessboard* node);
