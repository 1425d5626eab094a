#include "search/analysers/candidate/root_lookup_needs_interim.h"

bool FindSeaSnakeCandidates(TChessboard&, SeaSnakeRecord&, TSeaSnakeCandidateMap& map, SquareList23& candidates) {
    map.clear();
    candidates.m_nCount = 0;
    return false;
}

void FindInPositionCache(TChessboard*, const uint8_t*, const uint8_t*, TSeaSnakeCandidateMap&) {}
