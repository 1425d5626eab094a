// White's last steps to promotion: the queen promotions that the forced-mate
// levels add to their candidates and the pawn advances from the sixth rank that
// threaten a checking promotion.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Appends White's queen promotions (push, capture towards file - 1, towards
// file + 1, pawns in square order) that pass the pin test, meet a check by
// taking the checker or stepping between on the eighth rank, and cannot be
// taken by a nearly trapped black queen; moves already in the list (same
// from, to and promotion kind) are not appended. In double check nothing.
// Returns the new count.
uint8_t GenerateWhitePromotions(const TChessboard& board, uint8_t count, TMove* list);

// The square holds a black queen with fewer than three squares to go to.
bool IsBlackQueenNearlyTrapped(const TChessboard& board, int square);

// Appends the white pawn moves from the sixth rank to the seventh (push, then
// the captures towards file - 1 and file + 1) that are legal, cannot be taken
// on arrival, and threaten a promotion that checks the black king and cannot
// be taken; moves already in the list are not appended. The node is unchanged
// afterwards. Returns the new count.
uint8_t GenerateWhitePawnMovesFrom6th(TChessboard& board, uint8_t count, TMove* list);
