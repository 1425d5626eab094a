// Routines and search-data facts the unblocked-figure branch needs whose
// owners are not built yet. Each answers with the least it may.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the winning-pawn capture test of the figure's square is not built; never takeable.
bool IsFigureTakeableWithWinningPawn(TChessboard& node, int square);
// interim: the pawn capture with mate is not built; never found.
bool CanWhitePawnTakeWithMate(TChessboard& node, int square);
// interim: the blocked rook and queen count is not built; none found blocked.
uint8_t CountBlockedRooksAndQueens(TChessboard& node);
// interim: the rook-line backing test is not built; never backed.
bool IsSquareBackedByWhiteRookLine(const TChessboard& node, int square);
// interim: the count of queens reaching the king zone is not built; none.
uint8_t CountWhiteQueensReachingKingZone(TChessboard& node);
// interim: the forced promotion through a square is not built; never.
bool CanWhiteForcePromotionViaSquare(TChessboard& node, int square);
// interim: White's move to an unattacked square is not built; none found.
bool HasWhiteMoveToUnattackedSquare(TChessboard& node, int exceptSquare, int mode);

// interim: the search data keeps no confirmed list of black defender squares
// yet; the list reads as empty and unconfirmed.
uint8_t DefenderSquareCount(const TChessboard& node);
const uint8_t* DefenderSquares(const TChessboard& node);
bool DefenderSquaresConfirmed(const TChessboard& node);
