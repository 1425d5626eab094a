// Counts and small tests around the black king: the white pieces near it,
// the pieces that can reach or defend its zone (the squares next to it on the
// board, visited file offset -1, 0, 1 outermost, rank offset within), white
// rooks that fence it in, and how well the black pawns hold the centre.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// Black pieces on the squares next to the black king (the box around the
// king clipped to the board, the king itself not counted).
uint8_t CountBlackPiecesNextToBlackKing(const TChessboard& node);

// White pieces other than pawns (the white king included) in the square
// window of `radius` around the black king, clipped to the board.
uint8_t CountWhitePiecesNearBlackKing(const TChessboard& node, int radius);

// Distinct white pieces that can go to a square next to the black king (the
// white king only when it stands within two squares of him, and never found
// by the zone scan); pawns count only with `withPawns`.
uint8_t CountWhiteAttackersOfKingZone(const TChessboard& node, bool withPawns);

// Distinct white pieces other than pawns and the king that can go to a square
// next to the black king.
uint8_t CountWhiteGuardsAroundBlackKing(const TChessboard& node);
// Appends to `list` (never clearing it) the squares of the black men other
// than the king that can take on a zone square and are not pinned, pawns only
// `withPawns`; returns the list's count.
uint8_t CollectBlackDefendersOfKingZone(const TChessboard& node, bool withPawns, SquareList23& list);
// A white rook on a file (rank) next to the black king's covers that line up
// to one square beyond the king; a rook next to the king must be defended.
bool IsBlackKingFencedByRook(const TChessboard& node);
// How the white rook on `square` bears on the black king's zone: 2 when it
// stands on the king's rank or file within one line of him, 1 when its file
// or rank reaches the zone over empty squares, 0 otherwise.
uint8_t ClassifyRookLineToBlackKingZone(const TChessboard& node, int square);
// Black pawns hold the centre: all of d5, e5, e4 and d4, or three of them and
// at least five of those four together with c4, c5, f4 and f5, are guarded by
// a black pawn that is free to take there.
bool DoBlackPawnsHoldCentre(const TChessboard& node);
// The black queens, rooks, bishops and knights beyond the blocked figures the
// root's record counts (modulo 256).
uint8_t CountBlackOfficersBeyondActiveDefenders(const TChessboard& node);
