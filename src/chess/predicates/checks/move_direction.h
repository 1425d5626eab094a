// Does a move run along a given line direction? Used to tell whether a piece
// that shields a king stays on the line through that king when it moves.
#pragma once
#include "chess/board/attacks.h"
#include "chess/notation/move.h"

// The move runs along a file, rank or diagonal in direction (dx, dy) or its
// opposite (each step -1, 0 or 1); a move that is no line move (a knight's
// jump) never does.
inline bool IsMoveOnLine(const TMove& move, int dx, int dy) {
    using board_geometry::Abs;
    using board_geometry::Sign;
    const int df = (move.to & 7) - (move.from & 7), dr = (move.to >> 3) - (move.from >> 3);
    if (df != 0 && dr != 0 && Abs(df) != Abs(dr)) return false;
    const int sf = Sign(df), sr = Sign(dr);
    return (sf == dx && sr == dy) || (sf == -dx && sr == -dy);
}
