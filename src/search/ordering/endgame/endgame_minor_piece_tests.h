// Board tests that the endgame pass's bishop, queen and knight rules ask:
// whether a bishop can step into the inner squares, and which white heavy
// piece Black can win.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The bishop (or any man) on `square` has a diagonal step onto a square of the
// inner 6 x 6 (files b-g, ranks 2-7) that holds no man of its own colour,
// without exposing its own king. False for an empty square or one above 63.
bool BishopCanStepInside(const TChessboard& board, int square);

// The square of the first white queen, else of the first white rook (square
// order), that Black can win by taking it without loss; 255 when none.
uint8_t FindAttackedWhitePiece(TChessboard& board);
