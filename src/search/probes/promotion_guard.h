// Does a white piece's move keep Black's pawns on their second rank from
// promoting? Asked by the pawn-run tests before a capture.
#pragma once
#include "chess/board/board.h"

// After the white man on `from` moves to `to`: every black pawn on its second
// rank (a2 to h2, the one on `to` left out) whose empty promotion square only
// that man covered is still held, by another white man covering the square or
// by the move giving check. The move is played on the board for the test and
// taken back.
bool MoveKeepsPromotionGuard(TChessboard& node, int from, int to);
