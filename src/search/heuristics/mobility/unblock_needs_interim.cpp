#include "search/heuristics/mobility/unblock_needs_interim.h"

uint8_t DefenderSquareCount(const TChessboard&) { return 0; }
const uint8_t* DefenderSquares(const TChessboard&) {
    static const uint8_t none[1] = {NO_SQUARE};
    return none;
}
bool DefenderSquaresConfirmed(const TChessboard&) { return false; }
