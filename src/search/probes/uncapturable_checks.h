// White's checks that Black cannot parry by taking the checking piece.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// White to move: the checks after which Black cannot take the checking piece
// (not with the king, not with another piece, not en passant), counted up to
// two and written to `moves` in the order of the checking-move list (the
// evasions when White is in check). Returns 0, 1 or 2 (two or more); a record
// may be written just past the count. `moves` needs room for three.
uint8_t CollectSafeWhiteChecks(TChessboard& node, TMove* moves);
