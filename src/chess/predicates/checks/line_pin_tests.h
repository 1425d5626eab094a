// Tests about the lines through the kings: a piece pinned once another square
// is vacated, a lone piece between a white line piece and the black king, a
// white rook or bishop whose line is protected by its neighbours, and a
// square that Black holds against the white attackers that matter. None
// changes the node for longer than the test.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

// With the piece on `lifted` taken off for the test (an empty square stays
// empty), the piece on (a, b) is pinned against the white king for a move to
// (c, d).
bool IsOnLineToWhiteKing(TChessboard& node, int a, int b, int c, int d, int lifted);
// The same against the black king.
bool IsOnLineToBlackKing(TChessboard& node, int a, int b, int c, int d, int lifted);
// The white line piece on (c, d) would check the black king if the piece on
// (a, b), alone between them, left the line (a black pawn only when it can).
bool IsLoneBlockerToBlackKing(const TChessboard& node, int a, int b, int c, int d);
// The white rook or bishop on (a, b) has its line towards (c, d) protected
// by the squares beside it: white men, or black men that Black defends and
// that are not lone blockers to the black king.
bool IsLinePieceFlanked(const TChessboard& node, int a, int b, int c, int d);
// Black holds (a, b): two black capturers outside both lists, or no white
// attacker (other than the king) that is outside `excluded` or, inside it,
// flanked. The first such attacker's square goes to `record`.
bool IsSquareHeldByBlack(const TChessboard& node, int a, int b, const SquareList23& excluded, SquareList23& record,
                         const SquareList64& ignored);
