// The general scorer of White's candidate moves: the per-move final score
// byte and the count of moves that survive the scoring.
#pragma once
#include <cstdint>

#include "chess/notation/move.h"

// Byte 3 values with a fixed meaning in the general scorer.
enum : uint8_t {
    SCORE_WORST_HINT = 253, // highest computed score; also a '~' sort indication
    SCORE_USELESS = 254,    // judged useless before scoring
    SCORE_DROPPED = 255,    // no analysis result: the move is cut
};

// The final byte 3 of a fully scored move: score + hintScoring, multiplied by
// ((tablebase byte + 1) >> 2) when a tablebase byte other than 255 is given
// (tablebaseByte < 0: none), then clamped to 0..253 so that no computed score
// can tie with the useless (254) or dropped (255) moves.
uint8_t FinalScoreByte(int16_t score, bool hintScoring, int tablebaseByte);

// The hint decrement for a call in which no move matched a hint: every score
// of a kept move is lowered by one, but never below 0, so that a best move
// does not wrap round to the dropped value; dropped moves keep 255.
void LowerUnmatchedHintScores(TMove* moves, int count, const bool* dropped);

// Sorts the moves by byte 3 (unsigned, ascending) with the dropped ones
// (flagged in `dropped`, per move index) last, and returns how many are kept.
// The flags, not the score bytes, decide which moves are cut.
int SortAndCutDroppedMoves(TMove* moves, int count, const bool* dropped);
