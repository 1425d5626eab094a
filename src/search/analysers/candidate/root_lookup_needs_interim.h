// Services of the sea-snake heuristic and the global register store that the
// root pre-analysis calls, before their owners build them.
// interim: each has the least behaviour its callers rely on; the owners'
// routines replace them (and this file).
#pragma once
#include <cstdint>
#include <map>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/board/square_lists.h"

// Square -> square -> squares, the candidate map of the sea-snake manoeuvre.
using TSeaSnakeCandidateMap = std::map<uint8_t, std::map<uint8_t, SquareList23>>;

// Turns a route result into the candidate map and list (at most 23 squares).
// interim: no candidates; the map and list are left empty, false.
bool FindSeaSnakeCandidates(TChessboard& node, SeaSnakeRecord& route, TSeaSnakeCandidateMap& map,
                            SquareList23& candidates);

// The process-wide position cache kept with the global registers: looks the
// node's board image up under the cache's lock with the square mask and the
// first three bytes of the sea-snake record, filling the scratch map.
// interim: the cache does not exist; nothing is found or filled.
void FindInPositionCache(TChessboard* node, const uint8_t* mask, const uint8_t* recordBytes,
                         TSeaSnakeCandidateMap& scratch);
