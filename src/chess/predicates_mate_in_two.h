// Mate within three plies: a white move, every black reply, a mate in one.
#pragma once
#include <cstdint>

#include "chess/board.h"

// 1 when White (to move) mates within three plies: some white move after which
// every legal black reply allows a mate in one and at least one reply exists,
// or after which Black is mated. A node with fewer plies left is searched as 3.
// interim: the probe and the store of the temporary register are missing; the
// position is always searched.
uint8_t FindMateInTwoCached(TChessboard& node);
