// Can White, to move, give a double check after which the black king has
// fewer than three flight squares?
#pragma once
#include "chess/board/board.h"

// The candidate moves are the moves of White's front pieces (a white piece
// alone between a white line piece and the black king) that leave the line
// and check; each is played on the node's next stack record. `flag` is not read.
bool HasDoubleCheckWithFewFlights(TChessboard& node, int flag);
