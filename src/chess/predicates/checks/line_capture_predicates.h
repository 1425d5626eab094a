// Small line and capture predicates: interior squares of a piece kind, the
// pin line of a black man against its king, a white capture of a black
// officer that Black cannot answer by taking a white officer back, and a
// black move that gives up the last guard of a promotion square.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

// Appends (without duplicates) the squares of the men of `code` that stand
// in the block b2-g7.
void ListInteriorSquaresOfPiece(const uint8_t* board, SquareList64& list, uint8_t code);
// (file, rank) lies on a file, rank or diagonal of the black king with the
// squares between empty, and the first man beyond it, away from the king, is
// a white line piece of that line's kind: a black man there is pinned.
bool IsOnWhiteLineToBlackKing(const TChessboard& node, int file, int rank);
// White to move: White can take a black queen, rook, bishop or knight (under
// one-colour play only on the playing colour's squares; a pawn reaching the
// eighth rank becomes a queen) that keeps what it took (FindWhiteCapturesOnSquare:
// Black cannot win the capturing man back) and after which Black cannot take
// any other white queen, rook, bishop or knight.
bool CanWhiteWinBlackOfficer(TChessboard& node);
// The black move from move.from to move.to gives up the last black guard of
// the empty promotion square in front of the white pawn on `pawnSquare` (on
// the seventh rank).
bool DoesMoveAbandonPromotionSquare(TChessboard& node, const TMove& move, int pawnSquare);
