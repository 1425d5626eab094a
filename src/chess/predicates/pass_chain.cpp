#include "chess/predicates/pass_chain.h"

uint8_t FindShuffleForcingCheck(TChessboard&, TMove*) { return 0; }
