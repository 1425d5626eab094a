// Material tests of the root choice: how White's material stands against
// Black's, and what a queen, promoted or not, has to work on. Board tests
// only; the node is left as it was found.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Three or more white queens and rooks against no black queen or rook, or
// White's material (queen 9, rook 5, minor 3, pawn 1) at least twice Black's
// plus a queen.
bool IsWhiteMaterialFarAhead(const TChessboard& node);
// A white pawn on the seventh rank can promote on an empty square that Black
// does not guard, and a queen there would check the black king along a clear
// line.
bool HasPromotedQueenTarget(const TChessboard& node);
// Black pawns, each protected by another black pawn, that stand where a white
// bishop (first man on its diagonal) or a white knight attacks them: the
// minors bite on granite.
uint8_t CountBlackPawnsBlockingWhiteMinors(const TChessboard& node);
