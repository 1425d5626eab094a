// Small board tests and a list edit that the move analysers, the ordering of
// White's moves and a few predicates share: the black king's edge, a capture
// by a white knight or line piece, rook batteries, a promotion square covered
// by one black man, and dropping moves that end near a square. The two-move
// reach tests of a rook and a bishop sit beside the line-opening test they
// rest on (chess/queries/reach_lines.h); the move trees of the queen
// manoeuvre searches in chess/predicates/forcing/move_trees.h.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// The edge of the board the black king stands on or next to: 0 the first
// rank, 1 the a-file, 2 the eighth rank, 3 the h-file; 255 in a corner, on a
// square next to a corner (b2, g2, b7, g7) or farther inside.
uint8_t GetBlackKingEdgeSide(const TChessboard& node);

// A white knight, bishop, rook or queen can take the black man on (file,
// rank), or reach the square when it is empty. False for a white man on it,
// and while White is in check from another square.
bool CanWhitePieceTakeOnSquare(const TChessboard& node, int file, int rank);

// Every man strictly between the two squares (one file or rank) is a rook or
// a queen of either colour, at most one of them of the other colour than the
// man on A. False when the squares share no file and no rank.
bool IsRookBatteryLine(const TChessboard& node, int fileA, int rankA, int fileB, int rankB);

// A white pawn right below the empty eighth-rank square would promote there
// and be lost: no other white man can take on the square, and exactly one
// black man attacks it. 1 or 0; the pawn is lifted only for the test.
uint8_t TestWhitePawnPromotionSquare(TChessboard& node, int square);

// Removes from the list the moves of the piece on `from` that land on or next
// to `square`; the rest keep their order. Returns the new count.
int RemoveMovesNearSquare(TMove* moves, int count, int from, int square);
