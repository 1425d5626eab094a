// Whether a black knight is trapped: a test behind the blocked-figure list.
// Nothing is kept changed on the node.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// No jump of the black knight on (file, rank) lands on the black king's
// square, or on an empty or white-held square that is safe for it.
bool IsBlackKnightWithoutSafeJump(TChessboard& node, int file, int rank);
