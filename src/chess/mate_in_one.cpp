#include "chess/mate_in_one.h"

// interim body until the generators land.
uint8_t IsMateInOne(TChessboard&) { return 0; }
uint8_t AnalyseBlackKingZone(const TChessboard&, uint8_t&, uint8_t&) { return 0; }
