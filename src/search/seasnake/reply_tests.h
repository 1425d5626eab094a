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
