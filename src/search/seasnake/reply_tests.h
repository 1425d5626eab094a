// Tests over Black's replies in a sea-snake position.
#pragma once

#include "chess/board/board.h"

struct SeaSnakeRecord;

// Black to move: every black move is met by a mate in one or within three
// plies, except the sea-snake piece's moves onto empty squares and the pawn
// pushes with a white man below them on their file, which are passed over. A
// reply that ends White's win on material gives false; so does a position in
// which Black has no move at all and is not in check.
bool AllBlackRepliesLoseQuicklySeaSnake(TChessboard& node, const SeaSnakeRecord& record);

// Black to move: every black reply that counts allows White a mate within
// three plies (fewer when fewer are left). The quiet moves of one protected
// piece do not count (under SH_SEASNAKE the pendulum piece or its guard;
// otherwise the first square of `pair` when a black man stands there, else
// its second; none without a pair), nor do plain pawn pushes with a white man
// below them on their file that threaten nothing. A reply after which White
// can no longer win gives 0; no playable reply gives 1.
int AllBlackMovesAllowQuickMate(TChessboard& node, const uint8_t* pair);
// Black to move after a White evasion that took the checking piece: 1 when a
// black reply other than a pawn push defeats the quicker-mate search of nine
// plies (eleven when the pendulum piece leaves its two squares), run with
// SH_SEASNAKE off, or promotes where White cannot take, or ends White's win.
int HasBlackReplyAvoidingQuickerMate(TChessboard& node);
