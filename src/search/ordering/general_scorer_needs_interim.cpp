#include "search/ordering/general_scorer_needs_interim.h"

bool CanBlackSurviveAfter(TChessboard&) {
    return true;
}
