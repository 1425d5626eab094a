// What Black's men can still do: whether every black officer is walled in,
// how many other black pawns can move, and the plain soundness test of a
// black promotion.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/predicates/pawns/promotion_gain.h"

// Every black bishop, rook, queen and knight is walled in by black men other
// than the king (squares off the board wall in too), and no black man next
// to a line piece in its directions, with the square beyond still on the
// board, can step away. True when Black has no such officer.
bool AreBlackPiecesBlocked(TChessboard& node);
// The black pawns other than the one on `skipSquare` that can push one step
// (not a pawn marked as blocked, not onto either of the two sea-snake pendulum
// squares while SH_SEASNAKE is on) or take a white man diagonally below,
// without exposing their king.
uint8_t CountOtherMobileBlackPawns(const TChessboard& node, int skipSquare);
// The black pawn on (pf, pr), the second rank, steps onto (tf, tr) on the
// first: {1, 8} when the step answers any check, leaves no pin and no white
// man but the king can take the new piece, the white king only when Black
// does not defend the square; {0, 0} otherwise. The pawn is put back.
TPromotionGain EvaluateBlackPromotion2(TChessboard& node, int pf, int pr, int tf, int tr);
