// Position types in which the forced-mate search deserves a larger budget or
// a higher start than the general material rules give.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// White to move; W and B are the sides' materials and flights the black
// king's flight count (taken with the king lifted). 0 for no pattern, 1 to 3
// for one to three relaxations more, 0x302 for a start five modes higher with
// two relaxations. The node is restored before every return.
uint16_t MatchForcedMatePatterns(TChessboard& node, int16_t whiteMaterial, int16_t blackMaterial,
                                 uint8_t flights);
