// Short searches of the position predicates that the search wrappers of the
// move ordering call before their owner builds them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// interim: the target-win searches are not built. False at once when the
// search data's target square is negative (or above 63) or a stop, pause or
// skip is asked of this thread; otherwise only a win at once is found, a legal
// White move that takes the black piece on the target square, stored in
// m_TargetWinMove. Deeper wins are not seen at any depth.
bool CanWhiteWinTarget(TChessboard& node, int depth);
// interim: as CanWhiteWinTarget.
bool CanWhiteWinTargetB(TChessboard& node, int depth);
// interim: as CanWhiteWinTarget.
bool CanWhiteWinTargetFinal(TChessboard& node, int depth);

// interim: the forced-win search is not built. Depth 0 answers false; any
// other depth finds a mate in one alone.
bool SearchForcedWin(TChessboard& node, int depth);
