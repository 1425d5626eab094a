// The squares around the black king: its flight squares, and whether a
// square is walled in by black pieces.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/predicates/kings/king_zone_counts.h" // CountBlackPiecesNextToBlackKing

// The black king's flight squares, counting stops at 2; the king stays on its
// square for the attack tests (a square behind it on a checking line counts).
uint8_t CountBlackKingFlightsUpToTwo(const TChessboard& node);
// More than n flight squares, with the black king lifted for the attack tests
// (put back as 0x81 before the return).
bool HasMoreBlackKingFlightsThan(TChessboard& node, int n);
// Every knight jump from (file, rank) that stays on the board lands on a
// black piece other than the king (also true when none stays on the board).
bool IsKnightSquareBlockedByBlack(const TChessboard& node, int file, int rank);
