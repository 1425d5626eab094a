// Lines towards the black king: the white line piece an en-passant capture unmasks, the black piece pinned on a rank,
// and whether a line through a square opens after a move.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// The square of the white line piece that the white pawn's en-passant
// capture unmasks onto the black king, or a value with bit 7 set. Both pawns
// are lifted for the look and put back.
uint8_t GetEnPassantDiscoveredChecker(TChessboard& node, const TMove& move);

// Walking along the rank of `square` towards the black king's file, the first
// man met: its square when it is a black man (not the king) on a file or
// diagonal of the black king, pinned against it; 0 otherwise.
uint8_t FindPinnedBlackPieceOnRank(const TChessboard& node, int square);

// The move passes through a on a line of the black king, and once it is made
// a white line piece bears on the black king through a along that line (b
// not on it). The move is taken back before returning.
bool IsLineThroughSquareOpenAfterMove(TChessboard& node, const TMove& move, int a, int b);
