#include "chess/predicates/reply_tests_interim.h"

uint8_t FilterMovesByBlackCaptures(TChessboard&, TMove*, uint8_t count) {
    return count;
}
