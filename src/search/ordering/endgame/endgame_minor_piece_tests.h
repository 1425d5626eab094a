// Board tests that the endgame pass's bishop, queen and knight rules ask:
// which white heavy piece Black can win.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The square of the first white queen, else of the first white rook (square
// order), that Black can win by taking it without loss; 255 when none.
uint8_t FindAttackedWhitePiece(TChessboard& board);
