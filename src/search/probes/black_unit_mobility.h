// Whether one black unit has a legal move. Check is not considered: every
// test refuses only the moves that would expose the black king along a line.
#pragma once
#include "chess/board/board.h"

// The black unit on the square has a legal move: the king a flight square
// (no castling), a line piece a one-square step, a knight a jump, a pawn a
// push, a capture or an en-passant capture. False on a white piece or an
// empty square.
bool CanBlackPieceMove(TChessboard& node, int file, int rank);
// The black pawn on the square has a legal push, capture or en-passant capture.
bool CanBlackPawnMove(const TChessboard& node, int square);
