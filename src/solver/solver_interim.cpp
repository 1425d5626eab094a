#include "solver/solver_interim.h"

int8_t StartSolving(TChessboard*, uint16_t, TMoveList*, uint16_t, bool, bool, bool prepareOnly, bool,
                    uint8_t) {
    return prepareOnly ? -1 : 0;
}

void PutSuggestedMovesFirst(TChessboard*, int, TMove*) {}
