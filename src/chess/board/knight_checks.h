// The squares from which a knight on (f, r) gives check to a king on (kf, kr)
// in one jump, in the order the checking-move searches of both sides try them.
#pragma once

#include "chess/board/attacks.h"

// Writes up to two (file, rank) pairs, which may lie off the board (callers
// test), and returns how many. With (dx, dy) the king's square minus the
// knight's and (sx, sy) their signs, by (|dx|, |dy|):
//   (0,2) (f+2, r+sy) (f-2, r+sy)     (2,0) (f+sx, r+2) (f+sx, r-2)
//   (1,1) (f+2dx, r-dy) (f-dx, r+2dy) (0,4) (f+1, r+2sy) (f-1, r+2sy)
//   (4,0) (f+2sx, r+1) (f+2sx, r-1)   (1,3) (f+2dx, r+sy) (f-dx, r+2sy)
//   (3,1) (f+2sx, r-dy) (f+sx, r+2dy) (3,3) (f+sx, r+2sy) (f+2sx, r+sy)
//   (2,4) (f+sx, r+2sy)               (4,2) (f+2sx, r+sy)
inline int KnightCheckSquares(int f, int r, int kf, int kr, int out[2][2]) {
    using board_geometry::Abs;
    using board_geometry::Sign;
    const int dx = kf - f, dy = kr - r, sx = Sign(dx), sy = Sign(dy);
    int n = 0;
    auto add = [&](int x, int y) { out[n][0] = x, out[n][1] = y, ++n; };
    switch (Abs(dx) * 8 + Abs(dy)) {
    case 0 * 8 + 2:
        add(f + 2, r + sy), add(f - 2, r + sy);
        break;
    case 2 * 8 + 0:
        add(f + sx, r + 2), add(f + sx, r - 2);
        break;
    case 1 * 8 + 1:
        add(f + 2 * dx, r - dy), add(f - dx, r + 2 * dy);
        break;
    case 0 * 8 + 4:
        add(f + 1, r + 2 * sy), add(f - 1, r + 2 * sy);
        break;
    case 4 * 8 + 0:
        add(f + 2 * sx, r + 1), add(f + 2 * sx, r - 1);
        break;
    case 1 * 8 + 3:
        add(f + 2 * dx, r + sy), add(f - dx, r + 2 * sy);
        break;
    case 3 * 8 + 1:
        add(f + 2 * sx, r - dy), add(f + sx, r + 2 * dy);
        break;
    case 3 * 8 + 3:
        add(f + sx, r + 2 * sy), add(f + 2 * sx, r + sy);
        break;
    case 2 * 8 + 4:
        add(f + sx, r + 2 * sy);
        break;
    case 4 * 8 + 2:
        add(f + 2 * sx, r + sy);
        break;
    default:
        break;
    }
    return n;
}
