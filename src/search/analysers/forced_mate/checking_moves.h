// Checking moves of one white piece that leave the checking piece safe,
// counted.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The number of moves of the white piece on `square` that give check and
// after which Black cannot take the checking piece: the black king cannot
// take it (too far, or White defends it) and no other black piece can, and a
// pawn that has just made a double step is not open to an en passant capture.
// Discovered checks count when the king cannot take the moved piece. Only
// castling moves that check from the rook count for the king. With Black to
// move (not in check) Black passes first. Children are made on the next stack
// records; the node is left as it was. A square above 63 counts nothing.
uint8_t CountPieceCheckingMoves(TChessboard& node, int square);
