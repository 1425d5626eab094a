// Mate within three plies: a white move, every black reply, a mate in one,
// with the problem's temporary register as its cache.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// 1 when White (to move) mates within three plies: some white move after which
// every legal black reply allows a mate in one and at least one reply exists,
// or after which Black is mated. A node with fewer plies left is searched as 3
// (on records of its own, so the node and its parents stay as they were).
// In a solve of more than 9 plies a register-safe node with at least 3 plies
// (or in a quicker-mate look-up that shortened the budget) is first looked up
// in the temporary register, and the answer of a node with at least 3 plies
// is stored there as 3 plies unless the thread is being stopped.
uint8_t FindMateInTwoCached(TChessboard& node);
