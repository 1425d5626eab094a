#include "search/heuristics/mobility/unblock_needs_interim.h"

bool IsFigureTakeableWithWinningPawn(TChessboard&, int) { return false; }
bool CanWhitePawnTakeWithMate(TChessboard&, int) { return false; }
uint8_t CountBlockedRooksAndQueens(TChessboard&) { return 0; }
bool IsSquareBackedByWhiteRookLine(const TChessboard&, int) { return false; }
uint8_t CountWhiteQueensReachingKingZone(TChessboard&) { return 0; }
bool CanWhiteForcePromotionViaSquare(TChessboard&, int) { return false; }
bool HasWhiteMoveToUnattackedSquare(TChessboard&, int, int) { return false; }

uint8_t DefenderSquareCount(const TChessboard&) { return 0; }
const uint8_t* DefenderSquares(const TChessboard&) {
    static const uint8_t none[1] = {NO_SQUARE};
    return none;
}
bool DefenderSquaresConfirmed(const TChessboard&) { return false; }
