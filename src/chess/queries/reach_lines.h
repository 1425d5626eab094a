// Board tests on one position that judge arrivals on a square: the legal White
// moves that end there, listed in the order the ordering blocks expect.
#pragma once

#include "chess/board/board.h"
#include <cstdint>

#include "chess/notation/move.h"

// Every legal White move that ends on the square, written to `moves` (room for
// 64 is plenty); returns the count. In check only the moves that take the
// checker or interpose (the king alone in double check or when the square is
// off the check line). Order: knights, line pieces, pawns (promotions queen,
// rook, bishop, knight), the king. A square above 63 or holding a white man
// gives 0.
int ListWhiteMovesToSquare(TChessboard* node, int square, TMove* moves);

// The first white knight, queen, rook or bishop that attacks the square (no
// legality test); its file and rank go to out[0], out[1]. With the piece slots
// the knights, the queen, the rooks, the bishops; else the knights, then the
// diagonals, files and ranks by ray scans from the square.
bool FindWhitePieceAttackingSquare(const TChessboard& node, int file, int rank, uint8_t* out);

// A white line piece on the first square can use the line to the second: the
// line is clear, or its one obstacle can give way (a black man that Black
// does not guard and, next to the black king, that White attacks; the white
// king; an unpinned white piece, a pawn only with a step off the line).
bool CanWhiteLineBeOpened(const TChessboard& node, int fromFile, int fromRank, int toFile, int toRank);

// Some white queen, rook, bishop or knight reaches the path of the black pawn
// on the square (the square and those below it on its file) in time: the
// bishops and rooks within j + 1 moves of the square j ranks down, the queen
// on the square itself by an open line or on any lower square Black does not
// attack, a knight on or against a path square or one safe jump from it.
bool CanWhitePieceReachPawnPath(TChessboard& node, int square);

// The rook on `from` reaches the target in one move (its line can be used),
// or, unless oneMove, in two over a corner square that holds no white man and
// that Black does not attack, with both legs clear.
bool CanRookReachSquare(const TChessboard& node, int from, int targetFile, int targetRank, bool oneMove);
// The same for a bishop, over a square of its diagonals from which a free
// diagonal leads to the target.
bool CanBishopReachSquare(const TChessboard& node, int from, int targetFile, int targetRank, bool oneMove);
