// White's moves as the set-up analyses list them: the moves that take Black's
// mobility away, and White's candidate moves.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

// The fewest black units (those with a legal move, as the mobility counts
// take them) that a White move leaving Black out of check makes mobile beyond
// those mobile already; Black's men plus one when White has no such move.
// Non-zero: every White move frees some black unit, so watching the one
// mobile unit would not hold Black.
uint8_t MinBlackMobilityAfterWhiteMove(TChessboard& node);
// White's legal moves, less those that leave the moved man en prise for
// nothing: Black can take it on its new square, White does not guard that
// square, the move gives no check and took nothing worth as much as the man.
// In check every legal evasion stays: White has no choice.
uint8_t ListWhiteCandidateMoves(TChessboard& node, int unused, TMove* out);
