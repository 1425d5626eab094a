#include "search/analysers/pawns/threat_patterns_needs_interim.h"

// interim: no material win leaving Black pieceless is found.
bool CanWhiteWinMaterialLeavingBlackNoPiece(TChessboard&, int, int16_t, int16_t) { return false; }

// interim: taken as safe, the cautious answer for the mating test.
bool CanBlackApproachSquareSafely(TChessboard&, int) { return true; }
// interim: taken as present, so the caller goes on to its full test.
bool HasSupportedBlackPawnNearPromotion(TChessboard&, int) { return true; }
