// Black's mobility after White passes: the tests that count Black's active
// pieces for the defence analysis and the root drivers.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// With White to move White passes first (on the next stack record, even in
// check). Then 1 when some black officer (not the king, not a pawn) has a
// legal move, or stands on the square that gave check to White before the pass.
uint8_t CanBlackOfficerMoveAfterPass(TChessboard& node);

// The same passes; then the number of black pieces, king and pawns included,
// with a legal move (or standing on the checking square after a pass).
// Each counted piece's square is added to `squares` when given and not
// listed already, while the list has room.
uint8_t CountMobileBlackPiecesAfterPass(TChessboard& node, SquareList23* squares = nullptr);

// The same pass; then the number of legal moves of the black piece on
// `square` (0 for a square without one).
uint8_t CountLegalBlackPieceMovesAfterPass(TChessboard& node, int square);
