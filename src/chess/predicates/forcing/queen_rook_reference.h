// The queen-against-rook reference position that SH_ZUGZWANGTRIANGLES pursues:
// a board kept in the search data with four squares the white queen may use
// and three the black rook may use.
#pragma once
#include "chess/board/board.h"

struct TSearchState;

// With exactly one white queen and at least one black rook, the node's board
// equals the reference board except for pawn differences (a black pawn in the
// node, or one in the reference against anything but the node's white queen),
// the white queen
// on one of the listed queen squares and the black rook on one of the listed
// rook squares (empty in one board, that piece in the other).
bool IsSameAsReferenceExceptPawns(const TChessboard& node, const TSearchState& reference);
