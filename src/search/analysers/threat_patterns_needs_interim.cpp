#include "search/analysers/threat_patterns_needs_interim.h"

// interim: no material win leaving Black pieceless is found.
bool CanWhiteWinMaterialLeavingBlackNoPiece(TChessboard&, int, int16_t, int16_t) { return false; }
// interim: taken as attacking, so the caller keeps searching.
bool DoesBlackPieceAttackSeventhRankPawn(TChessboard&, int) { return true; }
// interim: taken as blocking, so the caller keeps searching.
bool CanBlackPieceBlockPromotionSquare(TChessboard&, int) { return true; }
