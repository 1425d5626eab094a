// A short White search of the move ordering: winning the black piece on the
// search data's target square.
#pragma once

#include "chess/board/board.h"

// White (to move) wins the black piece on the search data's target square
// within `depth` plies: a legal White move takes it there; with three plies
// or more also a White move that attacks the target after which every Black
// reply leaves the piece on it and White takes it within depth - 2 plies. The
// search never goes past the node's plies. False at once when no target is
// set, the square holds no black piece (or the king), or a stop, pause or
// skip is asked of the thread. On success the first White move is in the
// search data's m_TargetWinMove.
bool CanWhiteWinTarget(TChessboard& node, int depth);
