// Two capture tests of the special heuristics that the position predicates
// ask of a node: can White take Black's only queen, and can a white pawn
// take on a square.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Black has exactly one queen, it stands on a diagonal through the
// from-square of the node's last move, and White can take it without Black
// having an adequate answer.
bool CanWhiteCaptureBlackQueen(TChessboard& node);
// A white pawn can legally capture on the square: diagonally from below, or
// en passant against a black pawn that has just made its double step. Never
// below the third rank; in check only on the square of the single checker.
bool CanWhitePawnTakeOnSquare(const TChessboard& node, int square);
