// Can White keep the black king on the edge of the board? A small
// check-driven search: every step of the king to the inner squares is met by
// checks that drive it back, a mate in one, a safe promotion or a safe gain
// of a black piece. Trial moves are played on the node stack; the node is
// not changed.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Either side to move. `depth` is the number of White checks still allowed;
// with `kingsTwoApart` the king on the edge counts only with the two kings
// two squares apart.
bool CanWhiteHoldKingOnEdge(TChessboard& node, uint8_t depth, uint8_t kingsTwoApart);
// Black to move and in check: every reply leaves the king held on the edge.
bool HoldKingOnEdgeAfterCheck(TChessboard& node, uint8_t depth, uint8_t kingsTwoApart);
