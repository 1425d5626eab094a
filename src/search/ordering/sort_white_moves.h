// The ordering of White's candidate moves at an attacker node: the frame of
// the pipeline (nesting, the promoted-queen rule, the tablebase stage, the
// choice of scorer, the sorts and the skip-worst trim).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Scores the moves in byte 3, reorders them (most promising first) and
// returns how many are kept at the front. answerCount (0 on entry) becomes
// the number of moves that a cached tablebase answer shows as mating in time:
// a caller that sees it non-zero takes the node as mated. hintCounter (0 on
// entry) counts the moves the general scorer marks. shallowDepth is the
// attacker level's own flag (false for every other caller); when
// unblockSwitchedOn is given, it is set to 1 if the set-up switched
// SH_DONTLETFIGUREUNBLOCK on for the node. When trimmed is given, it gets the
// number of playable moves the skip-worst trim left out (the moves behind the
// kept ones are otherwise the refused ones, or, with a tablebase answer, the
// ones it shows not to win).
int SortWhiteMoves(TChessboard* node, int count, TMove* moves, int& answerCount, uint8_t& hintCounter,
                   bool shallowDepth = false, uint8_t* unblockSwitchedOn = nullptr, int* trimmed = nullptr);

// The skip-worst trim under SH_SKIPWORSTWHITEMOVES: from 25 moves on, the
// best four fifths are kept, never fewer than 25.
int TrimWorstWhiteMoves(uint32_t heuristics, int count);

// The endgame order: byte 3 read as a signed value, ascending; moves of equal
// score keep the order they came in (the generated order, or the general
// scorer's on a hand-over).
void SortBySignedScoreStably(TMove* moves, int count);
