// Orderings and filters of White's move lists that the FindMate levels, the
// roots and the short forcing searches apply, and the count of a white
// piece's checking moves.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Rule: keeps every move and orders the list checks first, then captures
// (the more valuable victim first), then the rest, each group in its given
// order; White to move. Returns the count.
int FilterWhiteMovesByReplies(TChessboard& node, int count, TMove* moves);
// Rule: drops the quiet moves that put the moved piece where Black wins it (a
// black pawn attacks the square of a piece, or Black attacks the square and
// White does not defend it once the piece has left); checks, captures, king
// moves and promotions stay. The kept moves stay in order; returns their count.
int FilterMovesByBlackCaptures(TChessboard& node, TMove* moves, int count);
// Rule: the number of legal moves of the white piece on `square` that give
// check (castling counts when its rook checks); 0 unless White is to move.
// The flag is not read.
uint8_t GenerateWhitePieceMovesAgainstBlackKing(TChessboard& node, int square, int flag);
