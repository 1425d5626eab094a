#include "search/heuristics/heuristics_services_interim.h"

#include "search/findmate/move_generation.h"

uint8_t GetSuggestedQueenMoves(TChessboard&, TMove*) {
    return 0;
}

const uint8_t* GenerateSeaSnakeWhiteMoves(TChessboard& node, uint8_t* result, TMove* out) {
    result[0] = findmate::GenerateAllWhiteMoves(node, out);
    result[1] = 0;
    return result;
}

bool HasMoreBlackKingFlightsThan(TChessboard&, int) {
    return false;
}
