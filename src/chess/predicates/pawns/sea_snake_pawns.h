// Two pawn tests of the sea-snake manoeuvre: is the file above a blocked
// white pawn contested by Black, and does the black pawn that just moved
// threaten a white piece.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Above (file, rank) up the file: a black piece on the second square or
// beyond, or a black piece able to take on one of the squares that is neither
// among the sea-snake layer's excluded black pieces nor on `excluded` (-1 none).
bool IsFileAboveSquareContested(const TChessboard& node, int file, int rank, int excluded);
// The black pawn that made the last move attacks a white bishop, rook, queen
// or knight, or will after its next step when the white king cannot stop it.
bool DoesMovedBlackPawnThreatenPiece(TChessboard& node);
