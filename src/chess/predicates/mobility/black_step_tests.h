// Whether a black man could make a step from its square, judged by the
// neighbouring squares alone (and, for two of the tests, by pins against the
// black king). None changes the node.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Walled in by its own men: a black knight whose every target holds a black
// man; a black pawn with a man below it and no white man diagonally below; a
// black rook (bishop) whose orthogonal (diagonal) neighbours all hold black
// men, a queen both. Squares off the board wall in. Any other code (the
// black king, an empty square, a white man) counts as blocked.
bool IsBlackPieceBlocked(const TChessboard& node, int file, int rank);
// The black knight, bishop, rook or queen on the square has a target (knight)
// or a neighbour in its own directions that is empty or holds a white man.
// Pawns, the king and every other code: false.
bool HasBlackPieceFreeNeighbour(const TChessboard& node, int square);
// A black bishop stands on a diagonal neighbour of (file, rank).
bool IsBlackBishopDiagonallyAdjacent(const TChessboard& node, int file, int rank);
// The black man on the square has a step that the geometry and the pins
// against the black king allow: the king a flight square, a pawn a push or a
// capture, a line piece a free neighbour in its directions, a knight a free
// target while unpinned.
bool CanBlackPieceStep(TChessboard& node, int square);
// The black knight, bishop, rook or queen on the square has a black neighbour
// in its own directions (a knight: on a target) that can itself step; for a
// line piece the square beyond that neighbour must be on the board too.
bool HasMovableBlackBlocker(TChessboard& node, int square);
