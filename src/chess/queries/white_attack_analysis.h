// Can White, with one move, bring a piece to bear on a square? The defence
// orderings ask it for squares that are safe for Black now, to learn whether
// they stay safe after any white reply.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// 1 as soon as one white move is found after which a white piece attacks
// (file, rank): the moved piece from its new square (castling and promotion
// included), or a white line piece that the move uncovers; 0 otherwise. The
// board is unchanged on return (e1 is emptied for a moment while castling is
// looked at).
uint8_t AnalyseWhiteAttackOnSquare(TChessboard& node, int file, int rank);
