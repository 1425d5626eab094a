#include "chess/predicates/reply_tests_interim.h"

bool IsWhiteQueenTrapPattern(TChessboard&) {
    return false;
}

bool DoAllRepliesFailAfterMarkedMove(TChessboard&) {
    return false;
}

uint8_t FilterMovesByBlackCaptures(TChessboard&, TMove*, uint8_t count) {
    return count;
}
