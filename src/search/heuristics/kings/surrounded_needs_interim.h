// Board services the surrounded-king heuristic needs before their owners exist.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the kernel's own form is missing. A white queen (a white rook when
// White has no queen) other than the one on `square` can be taken by Black:
// by the black king on an undefended neighbour, or, with White not in check,
// by another black piece.
bool CanBlackTakeOtherWhiteHeavyPiece(TChessboard& node, int square);
