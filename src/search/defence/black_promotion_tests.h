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

// Can White hold the first-rank square (file, 0)? -1 when a white man there
// is lost (White is short of material, Black takes on it and on the square
// above, and no other white man can come to bear on it); with `mode` 1 and a
// black pawn on (file, 1), White's answers to its promotions: 0 when one
// promotion has none, else, over the answers that meet every promotion, 1
// when one meets them cleanly, 2 when the last is only a check, -1 when all
// are doubtful. 1 otherwise. A file above 7 is no square: 1.
int8_t TestBlackPromotionSquare(TChessboard& node, int file, uint8_t mode);
