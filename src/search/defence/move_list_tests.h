// Tests on the sorted list of Black's replies itself: is every surviving
// reply made by one piece, and bringing forward the replies of a black rook
// that land beside a white king near the edge.
#pragma once
#include "chess/board/board.h"
#include "chess/notation/move.h"

// Every reply up to the first dropped one (score 127) starts on the first
// reply's square; false when the first is dropped or is a pawn move.
bool AreAllMovesBySamePiece(const TChessboard& node, const TMove* moves, uint8_t count);

// Lowers the scores of the first piece's replies that land next to the white
// king on its rank or file (more the nearer the king is to the edge; 4 when
// the king is far from every edge) and sorts the list again when any changed.
// A score never falls below -128.
void PreferMovesNextToWhiteKing(const TChessboard& node, TMove* moves, int count);
