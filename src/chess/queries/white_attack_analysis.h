// Can White, with one move, bring a piece to bear on a square? The defence
// orderings ask it for squares that are safe for Black now, to learn whether
// they stay safe after any white reply.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// 1 as soon as one white move is found after which a white piece attacks
// (file, rank): the moved piece from its new square (castling and promotion
// included), or a white line piece that the move uncovers; 0 otherwise. The
// board is unchanged on return (e1 is emptied for a moment while castling is
// looked at).
uint8_t AnalyseWhiteAttackOnSquare(TChessboard& node, int file, int rank);

// White's legal moves after which a white piece attacks (file, rank), or a
// bishop or queen stands on it: for each white piece from a1 to h8 (the one on
// the square passed over) its own moves, then the moves that uncover another
// white piece's line onto the square (a move is written once). Bytes 0-2 of
// each record (promotions as the kinds whose new piece attacks the square);
// returns the count. The board is unchanged on return.
uint8_t FindWhiteMovesAttackingSquare(TChessboard& node, int file, int rank, TMove* out);
// Another name of the same list.
inline uint8_t FindWhiteMovesOntoSquare(TChessboard& node, int file, int rank, TMove* out) {
    return FindWhiteMovesAttackingSquare(node, file, rank, out);
}
