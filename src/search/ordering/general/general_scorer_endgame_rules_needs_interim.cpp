#include "search/ordering/general/general_scorer_endgame_rules_needs_interim.h"

bool HasPawnBreakForKing(TChessboard&) {
    return false;
}

bool IsKingBoxAfterPass(TChessboard&, int, bool) {
    return false;
}

bool IsBlackKingRouteOpen(TChessboard&, int) {
    return false;
}

bool HasBlackPawnNextToKing(TChessboard&) {
    return false;
}
