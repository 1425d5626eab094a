// A position predicate that the pawn pattern tests call before its owner
// builds it.
#pragma once

#include "chess/board/board.h"

// interim: the predicates' safe black pawn move test is not built. The black
// pawn on `square` has a legal move (with White to move: after a White pass)
// that gives no check, does not leave the pawn or its promoted piece en prise
// and allows no mate in one. Needs the node's search data for the stack.
bool HasSafeBlackPawnMove(TChessboard& node, int square);
