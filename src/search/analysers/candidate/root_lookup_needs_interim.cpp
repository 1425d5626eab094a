#include "search/analysers/candidate/root_lookup_needs_interim.h"

void FindInPositionCache(TChessboard*, const uint8_t*, const uint8_t*, TSeaSnakeCandidateMap&) {}
