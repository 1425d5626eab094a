#include "search/ordering/general_scorer_material_rules_needs_interim.h"

bool IsListedUnblockSquare(const TChessboard&, int) {
    return false;
}

bool IsNextToListedUnblockSquare(const TChessboard&, int) {
    return false;
}

bool IsBlackPieceFree(const TChessboard&, int, int) {
    return false;
}

uint8_t RookMoveValue(TChessboard&, int) {
    return 0;
}

int RateBlackPawnMoves(TChessboard&) {
    return 0;
}

bool HasWhitePawnRoute(TChessboard&, int) {
    return true;
}
