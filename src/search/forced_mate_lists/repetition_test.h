// A forced-mate line that came back to one of its first positions, the only
// change being one black pawn taken near the black king (or on White's first
// two ranks): the line made no progress with its threat mode, and the levels
// widen White's candidates. Pure: reads the node, the search data's capture
// record, its root board and the node stack.
#pragma once

#include "chess/board/board.h"

// White has taken exactly one black piece on the line, a pawn, and Black
// nothing; the pawn stood next to the black king or on the 1st or 2nd rank;
// and the node's board, that pawn's square aside, equals the root board, or
// the line's position two, four or six plies below the root when that one
// had no capture of its own (only those that the plies played reach).
bool IsRepeatedIgnoringSquare(const TChessboard& node);
