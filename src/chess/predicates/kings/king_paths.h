// Depth-first walks of the white king over squares Black does not attack,
// towards a square: the sea-snake king walk and the route test of the
// white-move ordering. Both take caller-owned arrays so that repeated
// questions within one walk stay cheap: the path (one square per depth, the
// square walked from at index depth - 1), an attack cache (255 not yet
// asked, else 0 or 1; asked with the white king lifted) and a mark per
// square (1 a way was found from it, 0 a dead end, anything else not yet
// searched); the path needs room for 65 squares. Neighbours are collected file offset -1, 0, 1 outermost and
// rank offset within, leaving out squares with a white man, attacked squares, squares already on the path and
// shortcuts of the path; they are tried nearest to the target first. A stop of this thread ends the walk
// (false).
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The sea-snake walk from `from` to `target`: true with the path completed
// by the first candidate within a king step of the target and the target
// itself. A square marked 0 is not entered again; a square marked 1 is
// searched again.
bool FindKingPathAvoidingAttacks(TChessboard& node, int depth, uint8_t* path, int from, int target,
                                 uint8_t* attackCache, uint8_t* deadEnds);

// The route test: the same walk, where a square marked 1 answers true at once.
bool FindWhiteKingRoute(TChessboard& node, int depth, uint8_t* path, int from, int target,
                        uint8_t* attackCache, uint8_t* memo);
