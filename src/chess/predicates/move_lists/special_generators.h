// Narrow move generators of one man, for the generators that would waste a
// full generation: White's queen promotions of one pawn, and the moves of a
// black king or pawn that stands between a black line piece and the white
// king and uncovers that line. Each writes from, to and the promotion byte
// (promotions as four records queen, rook, bishop, knight unless said
// otherwise) and returns the number of records.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// The white pawn on `square` (seventh rank) promoting to a queen: the push,
// then the captures towards the a-file and the h-file, each only when it
// meets a check on the white king (onto a square between the king and a
// single checker, or taking the checker) and leaves no pin. At most 3.
uint8_t GenerateWhitePawnQueenPromotions(const TChessboard& node, TMove* out, int square);
// The black king on (file, rank), on a file, rank or diagonal of the white
// king: its steps (down, down-left, down-right, up, up-left, up-right, left,
// right) onto squares without a black man that leave every line of that kind
// through the white king; and, with the king on e8 and the white king on the
// eighth rank with the squares between empty, a castling whose rook then
// checks along the rank. Attacked targets are not excluded.
uint8_t GenerateBlackKingDiscoveringMoves(const TChessboard& node, int file, int rank, TMove* out);
// The black pawn on (file, rank) leaving its line to the white king: pushes
// (not on the white king's file) with the double step from the seventh rank,
// captures of white men towards file - 1 and file + 1, en passant; from a
// diagonal of the white king no capture lands on a diagonal of it.
uint8_t GenerateBlackPawnDiscoveringMoves(const TChessboard& node, int file, int rank, TMove* out);
