// Whether a black officer still takes part in the play or is blocked, the
// safe steps of the black heavy pieces, and the white figures that cannot
// move usefully: the tests behind the blocked-figure list and the entry tests
// of the forced-mate run. Nothing is kept changed on the node.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// No jump of the black knight on (file, rank) lands on the black king's
// square, or on an empty or white-held square that is safe for it.
bool IsBlackKnightWithoutSafeJump(TChessboard& node, int file, int rank);

// The number of the eight directions in which the black queen on `square`
// has a legal move to a square where White cannot win it.
uint8_t CountSafeBlackQueenSteps(TChessboard& node, int square);
// The number of the four straight directions in which the black rook on
// `square` has a legal move to a square where White cannot win it.
uint8_t CountSafeBlackRookSteps(TChessboard& node, int square);
