// Board services of other subsystems that the forced-mate suggestion and its
// counts call, before their owners build them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// interim: owned by the predicates; the white king's steps from (file, rank)
// onto squares without a white piece, leaving out the steps that stay on its
// line with the black king.
uint8_t GenerateWhiteKingStepsOffLine(const TChessboard& node, int file, int rank, TMove* list);

// interim: owned by the predicates; with White in check 1, else White passes
// and the black moves are counted that leave White unable to win on material
// or check with a checker White cannot simply take. Quiet moves do not count.
uint8_t CountBlackChecksAfterWhitePass(TChessboard& node);

// interim: owned by the predicates; White to move has a legal move to a
// square that Black does not attack (the mover lifted); a king step counts
// only when it uncovers a white line piece on the black king. With Black to
// move (not in check) Black passes first.
bool HasUnattackedWhiteMove(TChessboard& node);

// interim: owned by the board services; the white pawns whose square in
// front holds no pawn, or that have a black man diagonally in front to take.
uint8_t CountFreeWhitePawns(const TChessboard& node);
