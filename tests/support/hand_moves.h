// Plays moves by hand on the next stack record, for tests that need a chain of
// nodes before the move-makers exist: the node is copied into its next stack
// record, m_pPrev set, the piece moved with the board primitives (the rook of
// a castling and a pawn taken en passant too), m_LastMove set, the plies
// lowered and the check states recomputed. No legality test.
#pragma once
#include <string>

#include "chess/board/board.h"

TChessboard& PlayByHand(TChessboard& node, int from, int to, uint8_t promotion = 0);
// The same from a text such as "e2-e4" or "e7-e8Q".
TChessboard& PlayByHand(TChessboard& node, const std::string& move);
