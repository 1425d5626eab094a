// Has a black man a useful move: one that does not lose at once to a mate in
// one, to the loss of the moved man, or to a strong White reply after a
// check or an exposed black queen?
#pragma once
#include "chess/board/board.h"

// Black to move: the man on `square` (with `pawn` set only its captures and
// diagonal moves are tried) has a useful move; a move after which White can
// no longer win on material counts at once. The analysers' least mobility
// after a quiet White move counts Black's men by it (CountBlackPiecesWithGoodMove).
bool HasGoodBlackMoveFromSquare(TChessboard& node, int square, bool pawn);
// White to move after a Black move: no White move (the evasions in check)
// both leaves the black king without an escape (no flight square, or no king
// move that avoids a mate in one) and keeps the moved white man safe.
bool AllWhiteMovesLeaveKingEscape(TChessboard& node);
