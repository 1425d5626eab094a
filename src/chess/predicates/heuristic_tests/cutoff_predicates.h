// Predicates of the special heuristics' generic cut-offs, which prove that
// White cannot mate in the plies left, and two small tests of single
// heuristics (one-colour play and the sweeping rook).
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The box of radius a around the black king reaches a + 1 squares to each
// side (so radius 0 is the 3 x 3 square around it), cut at the board's edge.
// Some black piece other than the black king stands in it.
bool HasBlackPieceNearBlackKing(const TChessboard& node, int radius);
// The black pawns in the box, those with the blocked mark included.
uint8_t CountBlackPawnsInKingBox(const TChessboard& node, int radius);
// The white pawns in the box; a box whose lowest rank is the third reaches
// down to the second, where White's pawns start.
uint8_t CountWhitePawnsInKingBox(const TChessboard& node, int radius);
// No white pawn can matter within the white moves left: none can promote in
// time, none can get into play against the black king.
bool AreWhitePawnsIrrelevant(const TChessboard& node);
// The last move started on the first rank with a piece that a black pawn
// became by promotion earlier in the line.
bool IsLastMoveByPromotedBlackPiece(const TChessboard& node);
// The first diagonal neighbour of `square` (down-left, up-left, down-right,
// up-right) that stands next to the black king; 0xFF when none.
uint8_t FindDiagonalSquareNextToBlackKing(const TChessboard& node, int square);
