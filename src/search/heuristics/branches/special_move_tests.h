// Move tests of the special-heuristics position test: can a white man get to
// a square, and how short of moves Black is.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Some white man other than the king can move to the empty square (file,
// rank) without exposing the white king; `out` (may be null) receives its
// square. Found among the generated moves of each white man with the pin test
// of the white king.
bool CanWhitePieceMoveToSquare(const TChessboard& node, int file, int rank, uint8_t* out);
// Some black man other than the king and the man on `square` has a legal move
// (found by generating each black man's moves). Whether a black man can come
// to guard a square is the other question, CanOtherBlackPieceCoverSquare.
bool HasOtherBlackManLegalMove(TChessboard& node, int square);
