// Position-predicate services that the king-zone, mobility and queen-tree
// tests call before their owners build them, each under its owner's name.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// interim: route distance of a line walker over empty squares (the target
// may hold a man): the map is
// filled with the number of diagonal line moves from `start` (255 where no
// route leads), and the target's entry is returned; the owner's route rules
// (which piece walks, what bars a square) are missing.
uint8_t GetRouteDistance(const TChessboard& node, uint8_t* distanceMap, int start, int target);

// interim: a breadth-first walk of the white king from `from` to `to` over
// squares without a white piece that Black does not attack with the white
// king lifted; the square map caches the answers (255 unknown, 0 free,
// 1 barred) and the path's squares are never entered. On success the route
// record holds the squares from the first step to `to`, then 255. The stop
// control and the owner's recursive order are missing.
bool SearchWhiteKingRoute(TChessboard& node, int pathLength, const uint8_t* path, int from, int to,
                          uint8_t* squareMap, uint8_t* route);

// interim: the first tests only: after the capture White covers the key
// square, the capturing piece cannot be taken and, next to the black king,
// stands defended; the owner's loop over Black's answers is missing.
bool DoesCaptureSecureKeySquare(TChessboard& node, int keySquare, const TMove& capture);
