// Whether White wins a black piece on the spot, for the endgame pass's facts.
#pragma once

#include "chess/board/board.h"

// White wins a black bishop, rook, queen or knight at once: the white king
// takes one next to it that Black does not defend (White in check), or a
// capturer cheaper than the piece, or any capturer of an undefended piece.
bool WhiteCanWinPieceNow(const TChessboard& node);
