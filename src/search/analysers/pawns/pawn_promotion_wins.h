// The narrow search for long problems that White wins by promoting a pawn
// already on the seventh rank, or by the material such a fight brings.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Depth parity says whose ply it is (odd: White). White's plies try only the
// moves that serve a promotion (freeing or clearing the promotion square,
// taking its blocker, taking black officers); Black's plies try every reply.
// With a list (White to move): the winning White moves are appended and
// their number returned; an immediate promotion gives an empty list. Without
// a list: 1 when White wins from here, else 0. The node is only read.
// A list given to it must have room for this many moves: the candidates are
// not freed of duplicates.
constexpr int kPawnPromotionCandidateRoom = 320;
int FindPawnPromotionWinningMoves(TChessboard& node, int depth, TMove* list, int16_t balance);
