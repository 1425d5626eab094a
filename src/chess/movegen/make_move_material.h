// Material and fortress tests of the move-makers: positions in which White's
// remaining material cannot force mate within the line, and the predicates
// and flags they use.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// White has at least one pawn, no rook or queen, at most one bishop or knight,
// and at most one black piece next to the black king (none in a corner).
bool IsBlackKingUnhemmed(const TChessboard& node);
// Every white pawn on the a-file, or every one on the h-file (true without pawns).
bool AreWhitePawnsOnOneRookFile(const TChessboard& node);
// Some white pawn can capture (a black piece diagonally ahead, or en passant).
bool CanWhitePawnCapture(const TChessboard& node);
// White has two or more bishops and the first two stand on one colour.
bool AreWhiteBishopsOnSameColour(const TChessboard& node);
// White king and one pawn against the bare black king: a known draw.
bool IsKingPawnDraw(const TChessboard& node);
// White king, bishop and rook pawn with the bishop of the wrong colour: the
// black king reaches the corner.
bool IsWrongBishopRookPawnDraw(const TChessboard& node);
// A black pawn on the second to the seventh rank of the file.
bool HasBlackPawnInFile(const TChessboard& node, int file);
// The square of White's first bishop (the slot while the slots are complete).
int FirstWhiteBishopSquare(const TChessboard& node);
// Writes the first white queen, rooks, bishops and knights in square order into
// their slots and sets m_bSlotsComplete; kinds White no longer has keep their slots.
void RefillWhitePieceSquares(TChessboard& node);

// After a black move (White to move): the search form's tests of thin white
// material; true when White can no longer win (the move-maker answers 255).
bool BlackMoveLeavesWhiteMaterialHopeless(TChessboard& node, bool blackCaptured);
// The wrong-bishop test of both forms after a black move: keeps m_nFlags114
// bit 0x800 and answers true when the black king holds the corner.
bool BlackMoveReachesWrongBishopCorner(TChessboard& node);
// After a black king move, search form: the king-and-pawn draws once Black
// has been left a bare king in the line.
bool BlackKingMoveDrawsPawnEnding(const TChessboard& node);
// The move that led to the node took a piece (a null move takes nothing).
bool LastMoveCaptured(const TChessboard& node);
