// Whether a black man's move is safe: the test the black defender counts of
// the unblock list use on single moves.
#pragma once

#include "chess/board/board.h"

// 1 when the black man's move from `from` to `to` leaves the black king out of
// check (no pin broken) and lands where White cannot win it: no white
// attacker, or White's cheapest attacker is worth at least the man and Black
// has as many defenders of the square as White has attackers.
bool IsSafeBlackMove(const TChessboard& node, int from, int to);
