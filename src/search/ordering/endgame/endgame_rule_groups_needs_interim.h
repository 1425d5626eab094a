// Services of the move analysers that more than one rule group of the
// endgame pass asks before they are built.
#pragma once
#include "chess/board/board.h"

// interim: the short mate search of the analysers is not built; this answers
// false, so no rule counts a move as a forced short mate.
// Black to move: every legal reply is mated by White within `depth` plies
// plus the material the reply wins; also true when Black is mated already.
bool IsForcedShortMate(TChessboard& board, int depth, int mode, int edgeBand);

// interim: a square next to the black king counts with a single white
// attacker, where the analysers ask for several unless the white king is
// next to it too.
// Some square of the files `fileFrom` to `fileTo` on ranks 0 to `rank` that
// Black does not attack is White's. The third value is not read.
bool WhiteControlsSquareBelow(const TChessboard& board, int fileFrom, int unused, int fileTo, int rank);
