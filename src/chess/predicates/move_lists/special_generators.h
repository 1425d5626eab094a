// Narrow move generators of one man, for the generators that would waste a
// full generation: White's queen promotions of one pawn. Each writes from, to
// and the promotion byte and returns the number of records.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// The white pawn on `square` (seventh rank) promoting to a queen: the push,
// then the captures towards the a-file and the h-file, each only when it
// meets a check on the white king (onto a square between the king and a
// single checker, or taking the checker) and leaves no pin. At most 3.
uint8_t GenerateWhitePawnQueenPromotions(const TChessboard& node, TMove* out, int square);
