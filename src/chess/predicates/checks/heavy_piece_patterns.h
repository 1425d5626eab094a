// Patterns around White's queen and rooks: the lone white queen about to be
// lost, the blocked figures closed in again next to the last move, a queen or
// rook fencing the black king two lines away, a square in front of a white
// line piece on a line of the black king, and two material questions: can
// White win the black man on a square, and where can a black rook or queen
// get away to.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/lines.h"

// White's only queen is about to be lost: Black can take it and it has no
// safe square to go to (or it cannot deal with the check White is in). `out`
// becomes 1 when the checker is the queen's only attacker and White has at
// most one attacker of the checker's square, else 0. The queen is lifted for
// the test and put back.
bool IsWhiteQueenEndangered(TChessboard& node, uint8_t& out);

// The last move went next to a listed SH_DONTLETFIGUREUNBLOCK figure (a
// queen, a rook beside it on a line, a bishop beside it diagonally), every
// listed figure still stands on its listed square and each is shut in by
// black men (knights on all their jump squares). Refreshes the node's figure
// squares from the root board on the way, up to the first figure that moved.
bool TestListedPiecesNextToLastMoveSquare(TChessboard& node);

// A white queen or rook stands two files from the black king with a clear
// file to the king's rank (or on it), or two ranks away with a clear rank to
// the king's file (or on it).
bool IsBlackKingFencedAtDistanceTwo(const TChessboard& node);

// `square` sees the black king along a file, rank or diagonal and a white
// line piece of that kind stands right behind it; the square's own content is
// not looked at.
inline bool IsOnBlackKingPinLine(const TChessboard& node, int square) {
    return IsDiscoveredCheckLine(node, FileOf(square), RankOf(square));
}

// White can take the black man on (file, rank) so that Black cannot take
// back: `out` gets the square of the white man that takes.
bool CanWhiteWinPieceOnSquare(TChessboard& node, int file, int rank, uint8_t& out);
// White wins some black bishop, rook, queen or knight by CanWhiteWinPieceOnSquare.
bool CanWhiteWinSomeBlackOfficer(TChessboard& node);

// The directions (at most 4) in which the black rook on `square` can get away.
uint8_t CountBlackRookEscapeDirections(TChessboard& node, int square);
// The same (at most 8) for the black queen on `square`.
uint8_t CountBlackQueenEscapeDirections(TChessboard& node, int square);
