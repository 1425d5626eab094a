// Pawn races and the white king's walk: the black pawns that run, and whether
// White can take them at once; the white pawn with the easiest way forward;
// the first step of the white king's route to the black king.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// Capture status of a running black pawn.
enum : uint8_t {
    RUNNER_NOT_TAKEN = 0,  // White cannot take it at once
    RUNNER_QUICK_ONLY = 1, // the quick tests say yes, the legal capture test no
    RUNNER_TAKEN = 2,      // a legal capture takes it
};

// The black pawns in square order: those that pass the running-pawn test go to
// `runners`, those that fail with the stop mark to `stopped`. The caller
// clears both lists; the status array is not used.
void ClassifyRunningBlackPawns(TChessboard& node, SquareList23& runners, uint8_t* status,
                               SquareList23& stopped);
// The same, with each runner's capture status written at its index.
void ClassifyRunningBlackPawnsWithCaptures(TChessboard& node, SquareList23& runners, uint8_t* status,
                                           SquareList23& stopped);
// White can take the man on `square` at once by the quick tests: the white
// king next to it with Black not defending it once the king is lifted, or,
// unless White is in check from elsewhere, a white piece free to capture there.
bool IsQuicklyTakenByWhite(TChessboard& node, int square);
// The white pawn of the most advanced rank with the fewest obstacles in front
// (the one nearer the h-file among equals); 255 without white pawns.
uint8_t FindMostAdvancedFreeWhitePawn(TChessboard& node);
// The first step of a white king's route to the black king; where the plain
// route finds none, squares that Black can contest only by letting a white
// pawn promote are allowed as well. 255 when there is no route.
uint8_t FindWhiteKingRouteStepWithPromotions(TChessboard& node);
