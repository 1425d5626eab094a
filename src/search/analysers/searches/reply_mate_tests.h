// Whether every Black reply of a position (Black to move) is mated: by a
// short mate test of its own, or by what the position stores already know.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// White (to move) mates within two moves: the mate in one with one ply left,
// else the mate in two, on a copy cut to three plies when more are left.
bool IsMatedWithinTwoMoves(TChessboard& node);
// Every legal reply is mated within two White moves (mate in one, or mate in
// two with the plies cut to 3); with no legal reply, true exactly in check. A
// reply after which White can no longer win on material makes it false.
bool AllBlackRepliesMatedShort(TChessboard& node);
// 1 every legal reply is a known mate within the plies left after it (or
// checkmate); 0 some reply is known to escape, leaves White unable to win, or
// stalemate; -1 nothing known escapes but some reply is undecided. Asks only
// the temporary register and the global register.
int8_t AreAllBlackRepliesKnownMates(TChessboard& node);
