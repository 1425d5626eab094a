// The White moves after which Black has no useful reply: every reply allows
// a quick mate, except Black taking back its last move (harmless unless it
// repeats a position) and a reply onto the square Black's last move vacated
// (harmless while Black, White passing, has no free piece move left).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// White to move: the White moves (in generation order) after which every
// counted black reply allows a mate within three plies; `out` needs room for
// 248 moves. Returns their number.
int FindWhiteMovesForcingQuickMate(TChessboard& node, TMove* out);
// The same with LookForQuickerMateWithAdditionalMoves as the mate test.
int FindWhiteMovesForcingQuickerMate(TChessboard& node, TMove* out);

// The position after Black took back its last move repeats one 4, 6, 8 ...
// plies above it (no pawn move or capture between, same black castling
// rights) whose plies lie within the problem's stipulation.
bool IsReversingReplyRepetition(const TChessboard& position);
