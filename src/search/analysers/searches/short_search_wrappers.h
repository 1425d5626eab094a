// Wrappers of short searches for White's move ordering: the shallowest budget
// at which the queen-trap search succeeds, and tests played after one
// recorded Black reply.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// The smallest budget 1..7 (White moves) at which the queen-trap search
// aimed at the search data's marked square succeeds, its first move written
// to `out`; 0 (out untouched) when none, when no square is marked or without
// search data.
uint8_t FindShortestTargetWin(TChessboard& node, TMove& out);
// The same with the second form of the queen-trap search.
uint8_t FindShortestTargetWinB(TChessboard& node, TMove& out);
// Budgets 1..3 of the first form, then budget 4 of the search that goes on
// past a queen-against-rook pattern.
uint8_t FindShortestTargetWinMixed(TChessboard& node, TMove& out);

// Black to move: after the recorded reply `blackMove` (played as known legal
// on the next stack record) a white piece stands on `square` and still has a
// safe checking move (HasSafeCheckingMove). False when the reply cannot be
// played.
bool DoesPieceKeepMovesAfterReply(TChessboard& node, int square, const TMove& blackMove);
// Black to move: after the recorded reply White mates within three moves of
// safe checks that repeat no position of the line.
bool CanWinAfterReply(TChessboard& node, const TMove& blackMove);
