// A black pawn on its seventh rank (squares 8..15) about to promote: can it,
// which one is it, and is its promotion safe while White is in check.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The black pawn on the square can promote: the white king is not close in
// front of it and White cannot take on its square or the square in front.
bool CanBlackPawnPromote(const TChessboard& node, int square);
// The first black pawn on squares 8..15 that can promote; 255 when none.
uint8_t FindPromotableBlackPawn(const TChessboard& node);
// White, in check, cannot stop the pawn on the square from promoting at once
// (by a push or a capture of a white piece on the first rank) with a new
// piece that survives.
bool IsBlackPromotionSquareSafe(TChessboard& node, int square);
