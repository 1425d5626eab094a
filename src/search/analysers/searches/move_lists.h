// Move lists for the searches: all of Black's legal moves, the move-and-score
// pair of the orderings, and the single-queen mate detector that switches
// SH_SINGLEQUEENMATE on.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Black's legal moves (the evasions in check; otherwise every piece's moves in
// square order and, in one-colour play, a pass). Room for 256.
uint8_t GenerateLegalBlackMoves(TChessboard& node, TMove* list);
// The record's first byte and its fifth (the value) into the pair; returns the pair.
uint8_t* CopyMoveScorePair(uint8_t* pair, const uint8_t* record);
// White covers every square next to both given squares (two king steps apart).
bool CanWhiteCoverSquaresBetween(const TChessboard& node, int file1, int rank1, int file2, int rank2);
