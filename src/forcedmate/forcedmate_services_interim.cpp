#include "forcedmate/forcedmate_services_interim.h"

#include "chess/movegen/drivers.h"

uint8_t GenerateWhiteMovesForShortMate(TChessboard& node, uint8_t, TMove* out) {
    return uint8_t(GenerateWhiteSearchMoves(node, out));
}
