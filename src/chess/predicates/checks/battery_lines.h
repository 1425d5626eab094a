// Lines towards the black king: the rear piece of a white battery, the white
// line piece an en-passant capture unmasks, the black piece pinned on a rank,
// and whether a line through a square opens after a move.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// White to move, not in check: for each white rook, bishop and queen that
// stands behind exactly one white man on a line to the black king (a battery)
// and can be taken by Black, appends its moves along that line, away from the
// front man's square and on past its own, onto empty squares Black cannot
// take on; moves already in the list are not appended again. Returns the new count.
uint8_t AddBatteryRearPieceMoves(TChessboard& node, uint8_t count, TMove* list);

// The square of the white line piece that the white pawn's en-passant
// capture unmasks onto the black king, or a value with bit 7 set. Both pawns
// are lifted for the look and put back.
uint8_t GetEnPassantDiscoveredChecker(TChessboard& node, const TMove& move);

// Walking along the rank of `square` towards the black king's file, the first
// man met: its square when it is a black man (not the king) on a file or
// diagonal of the black king, pinned against it; 0 otherwise.
uint8_t FindPinnedBlackPieceOnRank(const TChessboard& node, int square);

// The man on p sees its own king and the square a along lines with nothing
// between (p and a on one line).
bool SeesOwnKingAndSquare(const TChessboard& node, int p, int a);

// The move passes through a on a line of the black king, and once it is made
// a white line piece bears on the black king through a along that line (b
// not on it). The move is taken back before returning.
bool IsLineThroughSquareOpenAfterMove(TChessboard& node, const TMove& move, int a, int b);
