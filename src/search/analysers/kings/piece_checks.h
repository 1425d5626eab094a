// Whether one white piece can give check with its next move.
#pragma once
#include "chess/board/board.h"

// The white piece on `square` has a legal move that leaves Black in check.
// Only the moves that can check by the geometry of the piece, the black king
// and the white line pieces behind it are tried, each played on the next
// stack record. With Black to move White answers after a black pass; Black to
// move and in check cannot pass, and the answer is false, as it is for a
// square outside the board.
bool HasCheckingMoveOfPiece(TChessboard& node, int square);
