// The white king's moves that can uncover a check: a king standing between
// the black king and a white line piece gives a discovered check by leaving
// that line.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// The steps of the white king on (file, rank) that leave the line through the
// black king, in the order down, down-left, down-right, up, up-left, up-right,
// left, right (targets without a white piece, not tested for attack), then the
// castlings after which the rook checks along the first rank. Writes bytes 0-2
// of each record from `moves` on and returns their number.
uint8_t GenerateWhiteKingMovesOffLine(const TChessboard& node, int file, int rank, TMove* moves);
