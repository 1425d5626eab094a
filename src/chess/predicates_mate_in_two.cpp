#include "chess/predicates_mate_in_two.h"

// interim body until the generators land.
uint8_t FindMateInTwoCached(TChessboard&) { return 0; }
