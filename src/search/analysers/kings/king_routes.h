// Routes over the board for the king-zone patterns: the white king's way
// between two squares, and whether a White capture keeps a key square in
// White's hands.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// A route of the white king from `from` to `to` over squares without a white
// piece that Black does not attack with the white king lifted, never entering
// a square of `path`; the square map caches the answers (255 unknown, 0 free,
// 1 barred). The walk is breadth first, so the route found is a shortest one;
// on success `route` holds its squares from the first step to `to`, then 255.
// False at once when a stop, pause or skip is asked of the thread.
bool SearchWhiteKingRoute(TChessboard& node, int pathLength, const uint8_t* path, int from, int to,
                          uint8_t* squareMap, uint8_t* route);

// After White's capture White covers the key square (or stands on it), the
// capturing piece cannot be taken and, next to the black king, stands
// defended, and every Black answer still leaves the key square covered by
// White.
bool DoesCaptureSecureKeySquare(TChessboard& node, int keySquare, const TMove& capture);
