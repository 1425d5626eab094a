// White's checking moves, derived from the black king's square by line walks
// instead of generating every move and testing it.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// The white moves of a White-to-move node that give check, direct or
// discovered, grouped by piece in square order a1..h8 (direct checks before
// discovered ones). Pseudo-legal: pins and king safety are the move-maker's
// part. Writes bytes 0-2 of each record (byte 3 keeps what the buffer held);
// the caller's buffer must hold every record. Returns their number.
uint8_t GenerateWhiteChecks(const TChessboard& node, TMove* moves);
// The same for the one white man on `square` (nothing for a square without
// a white man): its direct checks, then its discovered ones.
uint8_t GenerateWhitePieceChecks(const TChessboard& node, int square, TMove* moves);
