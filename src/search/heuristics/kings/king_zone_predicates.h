// Board tests around the black king that judge a black figure's move: how
// many black officers stand near the king, whether a black move was Black's
// only one of its kind, and how many white pieces bear on the king's zone.
// They only read the node.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Black bishops, rooks, queens and knights within two king steps of the black
// king. The square `exception` counts only when White does not attack it;
// 255 counts every square plainly.
uint8_t CountBlackOfficersNearKing(const TChessboard& node, int exception);
// Black to move and not in check: `move` is Black's only king step to a
// square White does not attack, pawn move, knight move or capture by a line
// piece (quiet moves of line pieces are not counted). A null `move` matches
// nothing. An en-passant capture lifts the white pawn for its pin test.
bool IsForcedBlackMove(TChessboard& node, const TMove* move);
// The number of distinct white pieces other than the king that can legally
// capture on some square next to the black king.
uint8_t CountWhitePiecesCoveringKingZone(const TChessboard& node);
