// White's moves under SH_KEYWHITEFIGURE that leave Black only shuttling.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// The White moves of the node after which every legal Black reply either
// takes Black's last move back without repeating an earlier position of the
// line, or brings a man onto the square that move left while Black, after a
// White pass, has no piece move that escapes a quick mate. A move after which
// Black has no reply at all is kept. Writes them to `out` (room for every
// White move) in generation order and returns their number. The node is not
// changed; the moves are played on the stack records below it.
uint8_t GenerateKeyWhiteFigureMoves(TChessboard& node, TMove* out);

// The same test for one White move already made on `child`, the node's next
// record: Black's replies are played on the record below the child.
bool LeavesBlackOnlyShuttling(TChessboard& node, TChessboard& child);
