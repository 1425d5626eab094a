#include "solver/heuristics_choice/patterns_needs_interim.h"

uint8_t CountMobileBlackNonPawns(TChessboard&) { return 0; }
int8_t RateQueenAgainstKingPawns(TChessboard&) { return 0; }

uint8_t CountBlackPiecesInWideBox(TChessboard&) { return 0; }
uint8_t CountFreeOuterRingSquares(TChessboard&) { return 0; }
uint8_t HasBlackPawnWallNearKing(TChessboard&) { return 0; }
uint8_t HasBlackPieceSurplus(TChessboard&, int) { return 0; }
bool HasBlackPawnShield(TChessboard&) { return false; }
bool IsBlackPawnNearLowKing(TChessboard&) { return false; }
bool IsQueenKnightNet(TChessboard&) { return false; }
bool IsSingleRookCheckDefended(TChessboard&) { return false; }
bool PrefersSurroundedKing(TChessboard&) { return false; }
bool QueenControlsKingZone(TChessboard&, int) { return false; }
