// Wrappers of short searches for White's move ordering: the shallowest depth
// at which White wins the target piece, and tests played after one recorded
// Black reply.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// The smallest depth 1..7 at which White wins the piece on the search data's
// target square, its first move written to `out`; 0 (out untouched) when none,
// when no target square is set (negative, or above 63) or without search data.
uint8_t FindShortestTargetWin(TChessboard& node, TMove& out);
// The same with the second form of the target-win search.
uint8_t FindShortestTargetWinB(TChessboard& node, TMove& out);
// Depths 1..3 of the first form, then depth 4 of the final form.
uint8_t FindShortestTargetWinMixed(TChessboard& node, TMove& out);

// Black to move: after the recorded reply `blackMove` (played as known legal
// on the next stack record) a white piece stands on `square` and still has a
// safe checking move (HasSafeCheckingMove). False when the reply cannot be
// played.
bool DoesPieceKeepMovesAfterReply(TChessboard& node, int square, const TMove& blackMove);
// Black to move: after the recorded reply White mates within three moves of
// safe checks that repeat no position of the line.
bool CanWinAfterReply(TChessboard& node, const TMove& blackMove);
