// Whether every Black reply of a position (Black to move) is mated, by what
// the position stores already know.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// 1 every legal reply is a known mate within the plies left after it (or
// checkmate); 0 some reply is known to escape, leaves White unable to win, or
// stalemate; -1 nothing known escapes but some reply is undecided. Asks only
// the temporary register and the global register.
int8_t AreAllBlackRepliesKnownMates(TChessboard& node);
