// Black's moves that give check to the white king, found from the geometry of
// each black piece and the white king instead of generating every move: the
// spite checks of the defender and the pass-and-check predicates ask them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Every black move that checks the white king: castling whose rook checks,
// pawn pushes, captures and promotions that check, en-passant captures that
// check directly or uncover a line, direct checks of bishops, rooks, queens
// and knights, and every move of a piece that uncovers a black line piece's
// check. Black is to move and White not in check. Pseudo-legal (a pinned
// piece's move is listed; the move-maker refuses it), and a move that checks
// in two ways is listed twice. Records go by the square of the moving piece,
// a1 first; for one piece its direct checks come first, then its uncovering
// moves. Writes bytes 0-2 of each record and returns the count.
uint8_t GenerateBlackCheckingMoves(const TChessboard& node, TMove* out);

