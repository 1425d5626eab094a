// Attacked-square lists, the white king's approach to a shuttling black
// piece, and the test whether a quiet White move decides. None changes the
// node; moves are tried on child records.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

struct SeaSnakeRecord;

// Adds to `list` the squares the piece on `square` attacks (pawns their
// capture squares, line pieces up to and including the first man), leaving
// out the lines on which the piece may not move because of a pin.
void AddSquaresAttackedByPiece(const TChessboard& node, int square, SquareList23& list);
// The square next to p or q (the two squares of the black piece of `record`
// that shuttles between them) to which the white king should walk: safe, with
// a safe route to it and covered by no other black piece; the nearest to the
// white king. Failing that, a free square next to an attacked black piece
// beside the black king; 0xFF when none.
uint8_t FindWhiteKingApproachSquare(TChessboard& node, int p, int q, const SeaSnakeRecord& record);
// The quiet White move from -> to decides: every black reply (pawn moves and
// moves from `excluded` aside) is legal only as a non-capture after which
// White has a move that every black reply answers with a quick mate.
bool IsQuietMoveDecisive(TChessboard& node, int from, int to, int excluded);
// The first White move after which every black reply (take-backs and, where
// Black has nothing else, a return to the square left aside) allows a quick
// mate; written to out[0]. 1 or 0.
uint8_t FindWhiteMoveWithShortMateReplies(TChessboard& node, TMove* out);
