// Moves of a side in check, and the piece-by-piece iteration over White's
// moves that hands over to the evasions in check.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// White is in check: the king steps; in double check nothing more; then the
// captures of the checker, the interpositions walking from the king towards a
// line checker, and the en-passant capture of a checking pawn. Pins are not
// tested (the move-maker or the filters refuse such moves).
uint8_t GenerateWhiteEvasions(const TChessboard& board, TMove* list);
// The black twin.
uint8_t GenerateBlackEvasions(const TChessboard& board, TMove* list);

// One step of the iteration over White's moves. Not in check: scans from
// `position`, writes the moves of the first white piece that has any, sets
// `count` to their number, `position` to the next square, and returns true;
// false at the end. In check: adds the evasions to `count` and returns false.
bool GetWhiteMovesOrEvasions(const TChessboard& board, TMove* list, uint8_t& count, uint8_t& position);
