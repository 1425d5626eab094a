// The extended-edge branch of the position test: the black king is kept
// within the two outer rings of the board. The plain form cuts a king that
// went further in unless White mates at once, the material balance or an
// advanced pawn relaxes it, or a deferral is granted; the strict form lets
// the king move only onto edge squares.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/heuristics/branches/position_test.h"

// With the black king lifted: the squares two king steps away, free of black
// men and not attacked by White, that the king reaches through one of its
// free neighbours (each counted once).
uint8_t CountBlackKingTwoStepEscapes(const TChessboard& node);

// White's only queen wins the black officer on (file, rank): a safe check
// that skewers it out of Black's reach, or its capture where the queen
// survives. Fills the queen slot first when the slots are not complete.
bool CanQueenWinLoneBlackOfficer(TChessboard& node, int file, int rank);

TBranchVerdict RunExtendedEdgeBranch(TChessboard& node, TMove* reply, bool& undecided);
