// Tests that the root pre-analysis applies once before the search, some of
// which the White-move ordering uses too.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// The squares a rook (bishop) on the square reaches along its lines: empty
// squares plus the first man that is not white. The piece on the square
// itself is not looked at.
uint8_t CountRookMovesFromSquare(const TChessboard& node, int square);
uint8_t CountBishopMovesFromSquare(const TChessboard& node, int square);

// A diagonal piece on `a` can approach the box of radius 3 around `b`: `a`
// lies in it or next to it, or the diagonal towards the box is free up to
// one step short of it. False for squares above 63.
bool CanReachZoneAlongDiagonal(const uint8_t* board, int a, int b);

// The bishop on `square` has a diagonal step next to the black king, or into
// the central block (c3-f6) onto a square free of its own men without
// exposing its own king.
bool HasUsefulBishopStep(const TChessboard& node, int square);

// White's pieces other than the king that can take on each square of the
// 5 x 5 box around the black king (the king's square left out), summed. The
// root keying asks it too: a piece brought within two steps of the king
// weighs, not only one that already hits the king's neighbours.
uint8_t CountWhiteReachesNearBlackKing(const TChessboard& node);

// Of the first `count` moves, those that are legal, give no check, leave the
// moved piece safe and threaten mate (mate in one or two after a Black pass).
uint8_t CountQuietMateThreats(TChessboard& node, int count, const TMove* moves);

// The root set-up of the sea-snake data: when the search data's sea-snake
// record names its first two squares and the problem's position cache has
// no entry for them, the candidate squares of the manoeuvre are traced into
// the search data, the route mask goes to the global position cache, and the
// problem's candidate map is replaced (emptied when no route was traced).
void PrepareSeaSnakeRootData(TChessboard& node);
