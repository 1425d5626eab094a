// Geometric tests of what a black piece does where it stands: attacks on
// white pieces, reach into the white king's neighbourhood, a pin by the piece
// that just moved, the squares next to a target its lines cover, and knight
// forks on the white king. Pure reads of the node.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The black piece on the square attacks a white piece standing within king
// distance 2 of the black king.
bool DoesBlackPieceAttackWhiteNearKing(const TChessboard& node, int square);
// The black piece on the square attacks a white piece other than the king
// and the pawns (line pieces see through the white king and white pawns).
bool DoesBlackPieceAttackWhiteFigure(const TChessboard& node, int square);
// The black piece on (file, rank) stands near the white king by its kind's reach.
bool IsBlackPieceNearWhiteKing(const TChessboard& node, int file, int rank);
// The first piece on one of the four straight lines from the square is a
// white bishop or knight that White does not defend; `occupied` holds the
// board's occupied squares (the rook stage reads them once for its lines).
bool HasUndefendedWhiteMinorOnLines(const TChessboard& node, int square, uint64_t occupied);
// The distinct squares within king distance 1 of `target` that the line
// piece on `piece` reaches along the lines that pass near the target.
uint8_t CountLineSquaresNextToSquare(const TChessboard& node, int target, int piece);
// The black line piece that made the last move pins a white piece (not a
// pawn, not a piece moving along that line) against the white king.
bool DoesLastMovePinWhitePiece(const TChessboard& node);
// A black knight can check the white king from a square, not attacked by
// White, that also attacks the given square.
bool CanBlackKnightForkSquare(const TChessboard& node, int square);
