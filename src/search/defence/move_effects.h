// What a single move does: whether a white move leaves a square controlled,
// and which black replies survive White's quick mates.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// After the white move (White to move), `square` is attacked by the moved man
// from its target (a pawn reaching the eighth rank as the piece it becomes),
// or by a white line piece the move unmasks; a man (not a pawn) leaving the
// square itself counts as attacking it. The node is left as it was found.
bool DoesWhiteMoveAttackSquare(TChessboard& node, const TMove& move, int square);
// Black to move: keeps the replies of the list that are legal, do not end
// White's chances on material, and after which White has no quick mate (a
// mate within three plies, else the short mate test within the plies left);
// the survivors keep their order at the front. Returns their number.
uint8_t RemoveBlackMovesLosingQuickly(TChessboard& node, TMove* moves, uint8_t count);
