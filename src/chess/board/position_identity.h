// Whether a position's board alone tells its en-passant and castling rights:
// the position stores key positions by their 64 squares, so a position whose
// rights differ from what its squares suggest must be neither looked up nor
// stored.
#pragma once
#include "chess/board/board.h"

// False when the side to move can take en passant (a double step just made
// next to one of its pawns, and it is not in check by another piece), or when,
// for a colour whose king stands on its home square with a rook in a corner
// of its first rank, the castling rights that the squares suggest (one per
// such rook) differ from those that the root position and the line of moves
// have kept.
bool IsPositionDeterminedByBoard(const TChessboard& node);
