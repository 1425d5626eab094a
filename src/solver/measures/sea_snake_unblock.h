// Keeps the unblock list of SH_DONTLETFIGUREUNBLOCK clear of the black
// figures that stand on the sea-snake's two squares: the manoeuvre needs them
// free to move.
#pragma once

#include "chess/board/board.h"
#include "chess/board/search_data.h"

// Takes off the unblock list (the node's figure squares and the search data's
// current and first squares, kept parallel) every figure whose square in the
// node is one of the first two squares of `seaSnake`. Without `seaSnake` the
// search data's record is used while SH_SEASNAKE is set. Nothing happens
// without SH_DONTLETFIGUREUNBLOCK; an emptied list clears that flag. The
// subproblem key is left to the caller.
void RemoveSeaSnakeUnblockFigures(TChessboard& node, const SeaSnakeRecord* seaSnake = nullptr);
