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
