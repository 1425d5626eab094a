// Board tests and detectors that the root rules for the special heuristics
// call before their owners build them. Each keeps the least behaviour its
// callers rely on.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// ---- piece patterns

// interim: the black king, queens, rooks, bishops and knights with a legal
// move after a White pass are not counted; 0.
uint8_t CountMobileBlackNonPawns(TChessboard& node);
// interim: the queen-against-king-pawns rating is not built; 0.
int8_t RateQueenAgainstKingPawns(TChessboard& node);

// ---- edge predicates

// interim: the edge predicates of the white-move analysers are not built;
// counts answer 0, tests false.
uint8_t CountBlackPiecesInWideBox(TChessboard& node);
uint8_t CountFreeOuterRingSquares(TChessboard& node);
uint8_t HasBlackPawnWallNearKing(TChessboard& node);
uint8_t HasBlackPieceSurplus(TChessboard& node, int flag);
bool HasBlackPawnShield(TChessboard& node);
bool IsBlackPawnNearLowKing(TChessboard& node);
bool IsQueenKnightNet(TChessboard& node);
bool IsSingleRookCheckDefended(TChessboard& node);
bool PrefersSurroundedKing(TChessboard& node);
bool QueenControlsKingZone(TChessboard& node, int queenSquare);
