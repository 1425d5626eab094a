// Promotion tests of White's move ordering: would White promote safely if one
// piece were gone, and does a safe promotion survive every black reply.
#pragma once

#include "chess/board/board.h"
#include "chess/notation/move.h"

// White to move: the promotion rule holds with the piece on `square` taken off
// the board (its counts and slots too). A removal that would leave the black
// king in check answers false. The node is restored before the return; a
// square above 63, an empty square or a king's square answers the rule on the
// node as it stands (nothing is lifted) or false for a king.
bool TestWhitePromotionWithoutPiece(TChessboard& node, int square);

// Black to move: after every black reply (played on the next stack record)
// White still has a safe promotion at once. A reply that loses the game for
// White answers false; with no reply played, true only when Black is mated.
bool CanWhitePromoteAfterEveryReply(TChessboard& node);

