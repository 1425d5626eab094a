// Short tests that play one move, or all replies, on child records and ask
// the short mate tests about the result, for the position predicates.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/search_data.h"

// Black to move: every reply that can be played is met by White's short mate
// (mate in one with one ply left, else within three plies), and some reply
// can be played unless Black is mated already. False as soon as a reply
// leaves White no win on material.
bool AreAllBlackRepliesPlayable(TChessboard& node);
