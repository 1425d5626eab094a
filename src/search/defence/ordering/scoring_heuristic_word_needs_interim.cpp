#include "search/defence/ordering/scoring_heuristic_word_needs_interim.h"

// interim: see the header.
int8_t ScanBlackKingRoutes(TChessboard&) { return 0; }

// interim: see the header.
uint8_t CountBlackKingZone(const TChessboard&, int, int) { return 0; }
