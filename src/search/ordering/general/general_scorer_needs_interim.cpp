#include "search/ordering/general/general_scorer_needs_interim.h"

bool CanBlackSurviveAfter(TChessboard&) {
    return true;
}

bool IsPromotionEffective(TChessboard&, int) {
    return false;
}

bool IsQueenMateSquare(TChessboard&, int, const TMove&) {
    return false;
}

bool CanPawnRaceSucceed(TChessboard&, const TMove&) {
    return true;
}
