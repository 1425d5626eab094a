// The ordering of Black's replies as the FindMate defender levels call it.
// interim: the scoring stages are not built: the replies keep their order.
// Each reply is still made once on the node's child slot, so that a refused
// reply is dropped (the defender then plays the rest with their legality
// known) and a reply after which White can no longer win is reported; while
// the node's relaxation stage is below 2 the special-heuristics test judges
// the position after each reply.
#pragma once
#include "chess/board/board.h"
#include "chess/notation/move.h"

// The number of replies to search, in place at the front of the list; 1 with
// the reply that ends White's chances copied to the front; -1 when the
// special-heuristics test cut a reply's position as doubtful, -2 when it
// proved that White cannot mate.
template <bool LogMoves> int SortDefenceMoves(TChessboard* node, int count, TMove* moves);
