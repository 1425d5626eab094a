// Changes of the SH_DONTLETFIGUREUNBLOCK figure list while a search runs:
// switch the heuristic on with a list, cut the list to the figure on one
// square, and ask whether a square touches a listed figure.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Sets SH_DONTLETFIGUREUNBLOCK with the `count` squares (at most 8) as the list
// and rebuilds the node's figure squares and key; nothing from the second
// relaxation stage on.
void SetDontLetFigureUnblock(TChessboard& node, uint8_t count, const uint8_t* squares);
// Keeps only the listed figure whose current square is `square` (none when no
// figure stands there); empty slots become 0xFF.
void KeepOnlyFigureOn(TChessboard& node, uint8_t square);
// With the heuristic on, a listed figure stands on the square or next to it.
bool IsNextToListedFigure(const TChessboard& node, int square);
