#include "search/ordering/general/general_scorer_material_rules_needs_interim.h"

bool IsListedUnblockSquare(const TChessboard&, int) {
    return false;
}

bool IsNextToListedUnblockSquare(const TChessboard&, int) {
    return false;
}

bool IsBlackPieceFree(const TChessboard&, int, int) {
    return false;
}

int RateBlackPawnMoves(TChessboard&) {
    return 0;
}

bool HasWhitePawnRoute(TChessboard&, int) {
    return true;
}
