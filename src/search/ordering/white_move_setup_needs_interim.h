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
// interim: the bishop's walk to the black king is not built; never reaches.
bool CanBishopReachBlackKingZone(TChessboard& node, int bishopSquare);

// interim: no owner code yet. A square of the box spanned by `a` and `b`,
// other than the two, that Black does not attack; -1 when none (or a square
// is off the board).
int FindSafeSquareNear(const TChessboard& node, int a, int b);
// interim: no owner code yet. Black men other than pawns, the king included,
// on the 3 x 3 box around the black king (clipped to the board).
int CountBlackMenAroundKing(const TChessboard& node);
// interim: no owner code yet. One of the first `count` squares holds a black
// rook or queen.
bool ListHoldsBlackRookOrQueen(const TChessboard& node, const uint8_t* squares, int count);
// interim: no owner code yet. SH_KEEPKINGONTHEEDGE or SH_KEEPKINGWITHINEXTEDGE
// is on, or `withSurrounded` and SH_ASSERTBLACKKINGSURROUNDED is on.
bool HasKingConfiningHeuristic(const TChessboard& node, bool withSurrounded);
