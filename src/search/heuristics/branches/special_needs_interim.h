// Board services the special-heuristics position test needs before their
// owners exist.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the mate-search core's forcing three-ply test is missing; any
// mate within three plies (FindMateWithinThreePlies) stands in for it.
bool IsForcedMateInThreePlies(TChessboard& node);
// interim: the mate-search core's quick-mate test is missing. After a White
// move (Black to move): Black is mated, or Black has a legal reply and every
// legal reply allows a mate in one.
bool IsQuickMateAfterWhiteMove(TChessboard& node);
