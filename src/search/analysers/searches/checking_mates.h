// Mates by checks alone: the quick test that the analysers and the heuristic
// branches ask before they trust a line without a full mate search.
#pragma once

#include "chess/board/board.h"

// White (to move) mates by checks: a check mates at once, or, with three or
// more plies left, a check whose checking piece Black cannot take leaves
// every Black reply answered by a mate in one. The node keeps its contents;
// children are built on the next stack records.
bool GenerateWhiteMovesAgainstBlackKing(TChessboard& node);
