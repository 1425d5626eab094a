// Board tests the set-up of the White-move ordering asks that have no owner
// code yet.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// interim: the remote-king route test is not built for the ordering (the
// defence ordering's stand-in answers square 0, which is no route); no square
// is found (-1).
int8_t ScanRemoteKingRouteSquare(TChessboard& node);
// interim: the route test is not built; never holds.
bool IsRouteSquareWithoutPiece(TChessboard& node, int square);
// interim: the route test is not built; no move is found.
bool FindRouteDecidingMove(TChessboard& node, int square, TMove& out);

// interim: no owner code yet. A square of the box spanned by `a` and `b`,
// other than the two, that Black does not attack; -1 when none (or a square
// is off the board).
int FindSafeSquareNear(const TChessboard& node, int a, int b);
