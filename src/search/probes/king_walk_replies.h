// The reply tests of the king-walk search: which black pawn moves it must
// answer, and when the walk goes on after a black reply.
#pragma once

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/notation/move.h"

// A black pawn move matters to the king walk when it promotes, leaves a square
// next to the black king (a new flight), or lands where the pawn attacks a
// square next to the white king; other pawn moves only pass the time.
bool IsPawnReplyRelevant(TChessboard& node, const TMove& move, void* data);
// The walk goes on after the black reply made on `child` (White to move) when
// White mates within three plies there and the child has that many plies.
bool TestKingWalkReplyWithoutTarget(TChessboard& child, void* data);
// The same rule while the tracked piece is on the board: the tracked piece
// cannot have moved (its moves are passed over), so the test is the mate.
bool TestKingWalkReply(TChessboard& child, const SeaSnakeRecord& tracked, void* data);
