// Predicates of the special heuristics' generic cut-offs, which prove that
// White cannot mate in the plies left.
#pragma once
#include "chess/board/board.h"

// No white pawn can matter within the white moves left: none can promote in
// time, none can get into play against the black king.
bool AreWhitePawnsIrrelevant(const TChessboard& node);
