// Short mate tests of the special-heuristics position test: a forcing mate
// within three plies, and the quick mate after a white move.
#pragma once

#include "chess/board/board.h"

// White to move mates in one, or (with three plies or more left) by a check
// after which every black reply allows a mate in one.
bool IsForcedMateInThreePlies(TChessboard& node);
// After a White move (Black to move): Black is mated, or Black has a legal
// reply and every legal reply allows a mate in one.
bool IsQuickMateAfterWhiteMove(TChessboard& node);
