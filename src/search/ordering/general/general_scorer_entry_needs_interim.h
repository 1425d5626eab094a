// Services of the white-move analysers that the general scorer's facts read
// before their owners build them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "search/analysers/kings/king_zone_services.h" // CanPieceReachBlackKingZone

// interim: the material test of Black's pieces is not built; Black is taken
// to win nothing.
bool CanBlackWinMaterial(TChessboard& node);

// interim: the weighted rating of White's pressure on the black king's 5x5
// zone is not built; 0 (no pressure either way).
int16_t RateBlackKingZone(TChessboard& node);

// interim: the rooks' closing test of the two-rooks net is not built; the
// net is never taken as closable.
bool CanRookPairCloseNet(TChessboard& node);

// interim: the value of a rook square for the sweeping rook is not built; 0.
uint8_t RookMoveValue(TChessboard& node, int square);

// interim: the queen's winning line against a lone rook and its three limited
// variants are not built; 0 (no line), `move` untouched.
uint8_t FindQueenWinLine(TChessboard& node, TMove& move, int limit);
uint8_t FindQueenWinLineAfterDefender(TChessboard& node, TMove& move, int limit);
uint8_t FindQueenWinLineAlternative(TChessboard& node, TMove& move, int limit);
uint8_t FindQueenWinLineShort(TChessboard& node, TMove& move, int limit);
