// Small tests of the positions of a candidate move: a listed figure guards a
// square, White's pressure on the black king's zone, White's pinned pieces,
// an immediate safe promotion, Black's capture on a square, and a white pawn
// move that lets a blocked figure loose.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// A listed unblock figure (not taken, not on the square) attacks `square`
// without leaving a pin line.
bool IsSquareCoveredByFigure(const TChessboard& node, int square);
// White's safe moves plus the balance of attackers and defenders of the
// squares within two of the black king. It can be negative.
int16_t ScoreWhitePressureOnKingZone(TChessboard& node);
// Appends White's rooks, bishops and knights that are pinned against the white
// king (never the queen) to the record, each once.
void ListPinnedWhitePieces(const TChessboard& node, SquareList23& record);
// Some white pawn on the seventh rank promotes at once by a push or a capture
// that is legal and that Black cannot answer by taking the new piece (next to
// the black king White must defend the square).
bool CanWhitePawnPromoteNow(TChessboard& node);
// Black can take on (file, rank) with the piece on `lift` taken off for the
// test (counts and slots too, put back afterwards); 255 lifts nothing.
bool CanBlackCaptureOnSquare(TChessboard& node, int file, int rank, int lift);
// After White's move and Black's reply (White to move): White had no spare
// move, the white pawn that moved up under a black pawn cannot be taken back
// on its old square, and the black pawn going there would free a blocked
// figure of the unblock list.
bool DoesMoveLetPawnUnblockFigure(TChessboard& node);
