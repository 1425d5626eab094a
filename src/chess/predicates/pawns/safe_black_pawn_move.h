// Can a black pawn move without harm? Asked by the pawn pattern tests of the
// white-move ordering about the pawns next to the black king.
#pragma once

#include "chess/board/board.h"

// The black pawn on `square` has a legal move (with White to move: after a
// White pass) after which White cannot simply win the moved man, that does
// not leave the pawn or its promoted piece en prise and allows no mate in one. Needs the node's search data for
// the stack; false without it or with too few plies left to play the move.
bool HasSafeBlackPawnMove(TChessboard& node, int square);
