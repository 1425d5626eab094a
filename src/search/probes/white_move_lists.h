// White's candidate moves as the set-up analyses list them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

// White's legal moves, less those that leave the moved man en prise for
// nothing: Black can take it on its new square, White does not guard that
// square, the move gives no check and took nothing worth as much as the man.
// In check every legal evasion stays: White has no choice.
uint8_t ListWhiteCandidateMoves(TChessboard& node, int unused, TMove* out);
