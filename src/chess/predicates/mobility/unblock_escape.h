// Has a blocked black figure of SH_DONTLETFIGUREUNBLOCK been let out? A
// listed piece may not get more than one square from its listed square (with
// the "EFF" setting); without it any square it reaches is an escape.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The listed piece of entry a can now run, along a line through the square
// the last move vacated or towards the listed square of entry k, to a square
// it may not reach (or to a square next to its own listed square from which
// it can go on); a knight escapes by a jump onto one of those squares. A
// taken piece (figure square 255) never escapes.
bool CanUnblockFigureEscape(const TChessboard& node, int a, int k);

// From square B, next to the listed square W and reached by a step (df, dr),
// the piece of `code` (a black bishop, rook or queen) can go on: the bishop
// across its step, the rook to either side of it, the queen over a black man
// next to B or to a neighbour of B two squares from W.
bool CanMoveOnFromUnblockSquare(const TChessboard& node, int listedSquare, int square, uint8_t code, int df,
                                int dr);
