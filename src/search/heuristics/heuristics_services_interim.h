// Services of the special heuristics, the sea-snake heuristic and the
// white-move analysers that the FindMate levels call, before those exist.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// interim: the queen moves of the zugzwang triangle are not built; none is suggested.
uint8_t GetSuggestedQueenMoves(TChessboard& node, TMove* out);
// interim: the sea-snake generator is not built; every White move is listed
// (in the plain generation order) and no mate is reported. Returns `result`,
// whose byte 0 is the count and byte 1 the mate-found flag.
const uint8_t* GenerateSeaSnakeWhiteMoves(TChessboard& node, uint8_t* result, TMove* out);
// interim: the flight count of the analysers is not built; false.
bool HasMoreBlackKingFlightsThan(TChessboard& node, int n);
