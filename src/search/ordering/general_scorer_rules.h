// Single scoring rules of the general White-move scorer that adjust the
// working score of a fully scored move.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// A promotion that Black cannot take and that checks or is otherwise
// effective is tried much earlier (a queen's score by a third, a rook's by a
// quarter, other pieces' by an eighth); a score that stays at 8 or more ends
// there. Any other promotion, and a reduced one that fell below 8, costs one
// more point unless it makes a queen. `child` is the position after the move.
int16_t ApplyPromotionRule(TChessboard& child, const TMove& move, int16_t score);

// The main-diagonal rule of SH_DONTLEAVEMAINDIAGONAL: `diagonalSquare` is the
// square of the main-diagonal piece, `diagonalFree` the free squares of its
// line to the black king before the move. A move that opens that line further
// goes to the back (244 plus the gain), one that closes it scores the free
// squares left, a move to the square itself halves its score; a rook moving to
// the file beside it on the king's side scores 8, any other move 9 more (at
// most 244).
int16_t ApplyMainDiagonalRule(const TChessboard& child, const TMove& move, uint8_t diagonalSquare,
                              int diagonalFree, int16_t score);
