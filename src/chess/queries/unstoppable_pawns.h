// Whether a white pawn on the seventh rank promotes whatever Black does.
#pragma once
#include "chess/board/board.h"

// The white pawn on (square, rank 6) promotes unstoppably: the black king is
// not within two squares and above its rank - 2, and Black either has no
// officer or attacks neither the promotion square nor the pawn's square.
bool IsWhitePawnUnstoppable(const TChessboard& node, int square);
// Some white pawn on the seventh rank (squares 48-63, in order) is unstoppable.
bool HasUnstoppableWhitePawn(const TChessboard& node);
