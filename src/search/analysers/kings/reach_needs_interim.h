// Reach tests of the mate-search core and the knight race of the position
// predicates that the pawn-path and knight tests call before those parts
// provide them.
#pragma once
#include "chess/board/board.h"

// The white rook on `rook` reaches (file, rank) within `moves` moves.
// interim: the one-move form only (on the square, or on its rank or file with
// the line open); the route over a corner square is missing.
bool CanWhiteRookReachSquare(const TChessboard& node, int rook, int file, int rank, int moves);
// The bishop twin (diagonals).
// interim: the one-move form only; the route over a corner square is missing.
bool CanWhiteBishopReachSquare(const TChessboard& node, int bishop, int file, int rank, int moves);
// The knight race one jump further: from `knight`, never back to `previous`,
// with the white pawn on (pawnFile, pawnRank).
// interim: false (the race is not followed beyond the first jump).
bool CanBlackKnightStopPawnStep(TChessboard& node, int knight, int previous, int pawnFile, int pawnRank);
