// Perft with the generators' lists and the replay form of the move-makers,
// checking at every node that the legality filters keep exactly the moves the
// move-maker accepts, in their order, and that BlackHasLegalMove agrees.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

uint64_t ReplayPerft(TChessboard& node, int depth);
