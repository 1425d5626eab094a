// Services of the sea-snake heuristic that the board tests and position
// predicates call: a mate by checks alone, and the threat of a black pawn move.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// White, to move, mates within min(plies left, budget) plies with
// checking moves only (every black reply searched, no register, no
// ordering). A budget below one finds nothing.
bool FindCheckingMate(TChessboard& node, int budget);

// After a black pawn move: 1 when the pawn on the move's target attacks a
// white bishop, rook, queen or knight, or can step once more (square ahead empty, not from its
// second rank, and the white king cannot take it there unguarded) and would
// then attack one; 0 otherwise, also when no black pawn stands on the target.
uint8_t IsBlackPawnMoveThreatening(TChessboard& node);
