// The end of each move of the endgame scoring pass: the probe of the
// precalculated no-move table (the last scoring rule) and the score byte made
// from the coarse and fine scores.
#pragma once
#include <cstdint>
#include <string>

#include "chess/board/board.h"

// The longest mate, in plies, over Black's replies in the position after
// White's move once White's first rook and Black's pawns on ranks 2 to 7 are
// taken off, as the no-move table tells it; at least 1, and 0 when the probe
// fails. The position is restored before returning.
uint16_t LookupNoMovePrecalc(TChessboard& position);

// Below `square` on its file, the first pawn met is a white pawn that no black
// pawn on its own or a neighbouring file can meet on the way up.
bool IsPassedWhitePawnBelow(const TChessboard& board, int square);

// What the no-move table's answer `longest` (plies) takes off the final score:
// 100 for an answer of 0 or 1 plies, falling to 20 at 56 plies and beyond.
int NoMoveReduction(uint16_t longest);
// Takes `reduction` off the score made of coarse (weight 4) and fine units.
void SubtractFromScores(int reduction, int8_t& coarse, int8_t& fine);

// The table's state for the tests: the file name under the start-up folder,
// whether its load failed, and how many loads were tried since the last reset.
const char* NoMoveTableFileName();
bool HasNoMoveTableLoadFailed();
int NoMoveTableLoadAttempts();
// Forgets the loaded table and the failure flag, so that a test can load it
// again (from another start-up folder). Not for use while a search runs.
void ResetNoMoveTableForTests();
