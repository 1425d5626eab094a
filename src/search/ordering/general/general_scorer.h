// The general scorer of White's candidate moves: the per-move final score
// byte and the count of moves that survive the scoring.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "search/analysers/candidate/move_analysis.h"
#include "search/ordering/general/general_scorer_state.h"
#include "search/ordering/white_move_sort_facts.h"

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

// After the sort, a move the analysis asked to remember goes first when the
// second move also scores 0: the first move equal to it (from, to and
// promotion kind) among the leading zero scores from the second move on is
// swapped with the first move.
void PutRememberedMoveFirst(TMove* moves, int kept, const TMove& remembered);

// The number of leading moves to re-score with the list analyser: a run of
// six or more equal leading scores of 5 or more among six or more kept
// moves; 0 otherwise.
int CountTiesToRescore(const TMove* moves, int kept);

// At the root, a long run of equal scores among 16 or more kept moves (more
// than seven tenths of them) with at most three pieces besides kings and
// pawns, and a first move that gives no check: the general order says too
// little and the endgame scorer takes the list over.
bool ShouldHandOverToEndgameScorer(TChessboard* node, const TMove* moves, int kept);


// The scorer's reading of the candidate-move analyser's record: each term is
// the record's field at the term's place.
TGeneralScorerTerms ReadScorerTerms(const TMoveAnalysis& analysis);

// The capture values of a move on the scales of the scorer: the mover on
// K10 P1 B3 R5 Q9 N3, the captured piece on K5 P1 B2 R3 Q4 N2 (a 2 becomes 3
// when neither side has a queen or a rook), 0 for none.
uint8_t ScorerMoverValue(uint8_t code);
uint8_t ScorerCaptureValue(const TChessboard& node, uint8_t code);
// Notes the move's mover and the man it takes (for an en-passant capture the
// pawn beside its arrival square), with their values on those scales.
void NoteMoverAndCapture(const TChessboard& node, TGeneralScoredMove& m);

// The general scorer: analyses every move, writes its score into byte 3
// (lower is tried earlier), sorts the list, cuts the moves the analysis
// refused and returns how many are kept. At the root it may hand the list to
// the endgame path instead (`endgameHandOver`; the scores stay in byte 3).
// `hintCounter` counts the moves it marks with 0x80.
int ScoreWhiteMovesGeneral(TChessboard& node, int count, TMove* moves, WhiteMoveSortFacts& facts,
                           uint8_t& hintCounter, bool& endgameHandOver);

