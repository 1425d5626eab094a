// Board routines the pawn tests call whose owners have not landed yet.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the position predicates' own recursive pawn-path walk is not built yet.
// Walks down from `square` towards the start (file, rank): 1 on reaching the
// start, 0 once at or below the start's rank elsewhere. Steps go straight down
// over empty squares or black pawns, diagonally down onto squares holding white men.
uint8_t CanReachSquareByPawnStepsFrom(const TChessboard& node, int file, int rank, int square);
