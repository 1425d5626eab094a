#include "solver/single_queen_root_interim.h"

int8_t SearchRootMove(TChessboard*, uint8_t) {
    return -1;
}
