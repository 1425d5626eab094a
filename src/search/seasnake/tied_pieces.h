// Tests of the sea-snake analysis on White's side: a white piece boxed in by
// its own men.
#pragma once

#include "chess/board/board.h"

// Every square the white piece on `square` attacks holds a white man other
// than the king (a knight's targets, a rook's orthogonal and a bishop's
// diagonal neighbours, both for a queen). A free diagonal neighbour on the
// board's edge is tolerated when the black king stands next to it and White
// does not cover it once the piece is lifted. Any other piece: true.
bool AreSquaresAroundPieceWhite(TChessboard& node, int square);
