// Small probes that the ordering of Black's replies asks about a node: the
// line piece the last move uncovered, whether a nearly blocked figure can
// use a square, and the surrounded-king test of the logging copy.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The line piece of the side that made the last move which that move
// uncovered against (file, rank), a square other than the from-square on a
// line through it: the first piece beyond the from-square, seen from
// (file, rank), when it moves along that line. Its square when it is safe
// (not pinned for a move back to the from-square, and, with the piece on
// (file, rank) lifted, covered by another man of its side, or, near its own
// king, attacked by at most one enemy man); 0xFF otherwise.
uint8_t FindUncoveredLinePiece(TChessboard& node, int file, int rank);
// 1 when a figure of the SH_DONTLETFIGUREUNBLOCK list that can hardly move
// (fewer than two free directions) and whose listed square is within two
// steps of `target` could use `target`: a knight's step, a pawn's push, or a
// clear line to it with a free square beyond it or around it. A figure on
// the last move's from-square is first moved in the node's figure list to
// the last move's to-square. `unused` is not read.
uint8_t CanBlockedFigureUseSquare(TChessboard& node, uint8_t unused, int target);
// The SH_ASSERTBLACKKINGSURROUNDED test of the logging copy of the ordering:
// true, with the heuristic's bit written as the cut reason, when the black
// king had five or more flights at the node and at its parent and White has
// no mate within three plies. Raises the heuristics-test nesting counter for
// the call.
bool TestBlackKingSurroundedLogged(TChessboard& node);
// The same cut for the copy of the ordering with the moves log off: no
// reason is written. `moves` is not read.
bool TestBlackKingSurroundedCut(TChessboard& node, const TMove* moves);
