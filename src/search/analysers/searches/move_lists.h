// Move lists for the searches: White's checking and threatening moves, all of
// Black's legal moves, the move-and-score pair of the orderings, and the
// single-queen mate detector that switches SH_SINGLEQUEENMATE on.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Appends to `list` (holding `count` moves) White's moves that check, leave
// Black a single move, threaten mate after a Black pass, or keep a material
// edge with the black king boxed in; moves already listed are skipped. The
// list has room for 255 moves and never grows beyond. Returns the new count.
uint8_t AddCheckingAndThreatMoves(TChessboard& node, uint8_t count, TMove* list);
// The same without the single-move rule: a move leaving Black one legal move
// is judged like any other.
uint8_t AddQuietWhiteMovesForFFM(TChessboard& node, uint8_t count, TMove* list);
// Black's legal moves (the evasions in check; otherwise every piece's moves in
// square order and, in one-colour play, a pass). Room for 256.
uint8_t GenerateLegalBlackMoves(TChessboard& node, TMove* list);
// The record's first byte and its fifth (the value) into the pair; returns the pair.
uint8_t* CopyMoveScorePair(uint8_t* pair, const uint8_t* record);
// White covers every square next to both given squares (two king steps apart).
bool CanWhiteCoverSquaresBetween(const TChessboard& node, int file1, int rank1, int file2, int rank2);
