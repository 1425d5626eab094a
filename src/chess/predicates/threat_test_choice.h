// Which of two mate-threat depths judges a White move that gives no check:
// the lists of threatening moves ask for the deeper one only when the move
// won material that Black cannot simply take back.
#pragma once

#include "chess/board/board.h"
#include "chess/notation/move.h"

// White's move was made from `node` on `child` (Black to move, not in
// check). True when the deeper threat (the gain test) judges it: the move
// captured something, White holds a rook or queen, Black has at most four
// officers, the capture was not of a minor man or pawn while White could have
// won a black queen instead, and Black cannot take the capturer back (king,
// free piece or en passant). False when the plain threat judges it.
bool IsJudgedByGainTest(TChessboard& node, TChessboard& child, const TMove& move);
