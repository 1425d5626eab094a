// Board tests on one position that judge arrivals on a square: the legal White
// moves that end there, listed in the order the ordering blocks expect.
#pragma once

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Every legal White move that ends on the square, written to `moves` (room for
// 64 is plenty); returns the count. In check only the moves that take the
// checker or interpose (the king alone in double check or when the square is
// off the check line). Order: knights, line pieces, pawns (promotions queen,
// rook, bishop, knight), the king. A square above 63 or holding a white man
// gives 0.
int ListWhiteMovesToSquare(TChessboard* node, int square, TMove* moves);
