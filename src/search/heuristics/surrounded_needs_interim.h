// Board services the surrounded-king heuristic needs before their owners exist.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the kernel's own form is missing. A white queen (a white rook when
// White has no queen) other than the one on `square` can be taken by Black:
// by the black king on an undefended neighbour, or, with White not in check,
// by another black piece.
bool CanBlackTakeOtherWhiteHeavyPiece(TChessboard& node, int square);

// interim: the kernel's own form is missing. 1 when the piece that has just
// moved (not a king, not by a capture) can be taken for nothing: after a
// black move, White takes it and Black cannot take back (in double check, or
// with the mover giving check or no check at all; a checker elsewhere is
// judged instead); after a white move, Black attacks it and White does not
// defend it. Otherwise 0.
uint8_t IsLastMovedPieceHanging(TChessboard& node);
