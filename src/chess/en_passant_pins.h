// Side effects of an en-passant capture on the lines through the kings, and
// the trace of a black piece back along the moves that led to a node.
#pragma once
#include <cstdint>

#include "chess/board.h"

// The en-passant capture `move` (from, to) would leave the mover's own king in
// check: the capturing pawn is pinned, or taking the enemy pawn off its square
// opens a diagonal through that square, or taking both pawns off their rank
// opens the rank to the king. The node is unchanged afterwards.
uint8_t TestBlackMovePin(TChessboard& node, const TMove& move);
uint8_t TestWhiteMovePin(TChessboard& node, const TMove& move);
// The line half of the two tests alone (the pin of the capturing pawn not asked).
uint8_t EnPassantExposesBlackKing(TChessboard& node, const TMove& move);
uint8_t EnPassantExposesWhiteKing(TChessboard& node, const TMove& move);

// The black piece on `square` has been a black pawn somewhere along the chain
// of Black's moves that led to the node (a pawn that moved, or a promoted
// piece). At the root of a solve that does not start from a played position
// the answer is 0.
uint8_t CameFromBlackPawn(const TChessboard& node, int square);
