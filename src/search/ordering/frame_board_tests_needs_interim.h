// Board tests the White-move ordering asks of the move analysers before they
// are built.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// interim: the shut-in tests of the covering white pieces are not built: any
// white piece that attacks a square of the path counts as a guard.
// No white man on files file-1..file+1 below `rank` stops a black pawn running
// down from (file, rank) to the first rank.
bool IsBlackPawnPathClear(const TChessboard& node, int file, int rank);
// interim: "approaching" is measured by king distance only; the owner's
// geometry of approach moves is not built.
// Black's moves (king included, pinned pieces left out) that reach (file, rank)
// or end nearer to it; the piece on `skip` is passed over (255: none).
uint8_t ListBlackMovesTo(TChessboard& node, int file, int rank, TMove* out, uint8_t skip);
