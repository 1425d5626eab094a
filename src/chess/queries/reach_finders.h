// Finders of the pieces that reach a square, as the special heuristics' analyses ask them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// The white pieces that can capture or move onto the square: pawns capturing
// diagonally (from file - 1, then file + 1), knights, then the first piece of
// each diagonal (up-right, down-right, up-left, down-left) and orthogonal ray
// (down, up, left, right) when it moves along that line. A piece pinned against
// the white king for this move is written with 64 added. Returns the count.
uint8_t FindWhitePiecesThatCanGoTo(const TChessboard& board, int file, int rank, uint8_t* out);

// The white pieces that can step onto the (empty) square without capturing,
// as (file, rank) byte pairs; no pin test. A pawn below (or its double step
// from the second rank onto the fourth over an empty square) when the square
// is on the third rank or above; the knights; then, with the piece slots
// complete, the queen, the rooks and the bishops that reach it over empty
// squares, otherwise the bishops and queens of the diagonals (up-right,
// down-right, up-left, down-left) and the rooks and queens below, above, left
// and right. Returns the number of pairs.
uint8_t FindWhitePiecesThatCanMoveTo(const TChessboard& node, int file, int rank, uint8_t* out);
// The black twin: a pawn above (or its double step from the seventh rank onto
// the fifth) when the square is on the sixth rank or below; knights in jump
// table order; the diagonals and lines as in the white form without slots.
uint8_t FindBlackPiecesThatCanMoveTo(const TChessboard& node, int file, int rank, uint8_t* out);
// Every white attacker of the square but the king, with the pieces behind
// them on the same ray (FOUND_XRAY) and the pinned ones marked FOUND_PINNED,
// in the order of ListWhiteAttackersOfSquare2. Returns the count.
uint8_t ListWhiteAttackersOfSquareWithoutKing(const TChessboard& node, int file, int rank, uint8_t* out);
// Some white knight a jump away from the square is free to jump: off every
// line of its king, on an edge where it cannot be pinned, or not screening
// its king from a black line piece.
bool CanFreeWhiteKnightReach(const TChessboard& node, int file, int rank);
// A black piece other than the king can take on the square; a black pawn
// counts only when a black piece other than the king guards its own square.
bool IsSquareGuardedByBlackPiece(const TChessboard& node, int file, int rank);
// The listed square nearest to `square` by king distance, the earlier one on
// a tie; an empty list gives its first byte.
uint8_t FindNearestListedSquare(const SquareList64& list, int square);
