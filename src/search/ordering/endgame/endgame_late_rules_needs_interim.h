// The race test of the move analysers that the last rule groups of the
// endgame pass ask before it is built.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// A step of the black king: the square it leaves and the square it enters;
// 0xFF none.
struct TBlackKingStep {
    uint8_t from = 0xFF;
    uint8_t to = 0xFF;
};

// interim: the analysers' own race measure is not built; this one rates the
// black king's routes to the listed pawns (RateBlackKingReachOfPawns: 1 when
// a pawn is out of reach or none is listed, where the measure answers 1 for a
// negative race value) and writes the first step of the longest route.
// With White's single piece lifted: 0 Black's king is in time for the listed
// black pawns, 255 it is far from them on average, 1 it cannot reach one; 0 at
// once when Black has a piece or White more than one. `step` is left as none
// unless a route was found.
uint8_t PawnRaceVerdict(TChessboard& board, const SquareList23& pawns, TBlackKingStep& step);
