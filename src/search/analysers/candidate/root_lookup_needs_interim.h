// Services of the sea-snake heuristic and the global register store that the
// root pre-analysis calls, before their owners build them.
// interim: each has the least behaviour its callers rely on; the owners'
// routines replace them (and this file).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/board/square_lists.h"
#include "search/seasnake/route_tracing.h" // TSeaSnakeCandidateMap

// The process-wide position cache kept with the global registers: looks the
// node's board image up under the cache's lock with the square mask and the
// first three bytes of the sea-snake record, filling the scratch map.
// interim: the cache does not exist; nothing is found or filled.
void FindInPositionCache(TChessboard* node, const uint8_t* mask, const uint8_t* recordBytes,
                         TSeaSnakeCandidateMap& scratch);
