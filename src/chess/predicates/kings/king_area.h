// Small counts around the kings that the move orderings ask of a node: the
// white king's flight squares and the white pawns in front of the black king.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Neighbours of the white king on the board that hold no white piece and that
// Black does not attack (its king included); the king stays on its square, so
// a square behind it on a black line piece's line counts as free.
uint8_t CountWhiteKingFlightSquares(const TChessboard& board);
// 1 at the first such neighbour.
uint8_t HasWhiteKingFlightSquare(const TChessboard& board);
// The same question with the king lifted off its square (so a line piece
// attacks through it); the square is written back before returning.
uint8_t WhiteKingHasEscapeSquare(TChessboard& board);
// White pawns on files bk-2..bk+2 and ranks max(bk-2, 1)..min(bk+1, 6) around the black king.
uint8_t CountWhitePawnsNearBlackKing(const TChessboard& board);
