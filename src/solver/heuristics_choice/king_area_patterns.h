// Board tests of the black king's surroundings that the root choice of the
// edge heuristics reads. Each is a plain board test: no search, the node is
// left as it was found.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Black's men other than the king within three king steps of the black king.
uint8_t CountBlackPiecesInWideBox(TChessboard& node);
// Squares at king distance exactly three from the black king that hold no
// black man and that White does not attack (the king lifted).
uint8_t CountFreeOuterRingSquares(TChessboard& node);
// Black pawns next to the black king that cannot move at all (blocked ahead,
// nothing to take): the wall of his own men that keeps him in.
uint8_t HasBlackPawnWallNearKing(TChessboard& node);
// 1 when Black has more than eight men besides the king and more material
// than White (queen 9, rook 5, minor 3, pawn 1); `flag` 0 asks only the count.
uint8_t HasBlackPieceSurplus(TChessboard& node, int flag);
// The black king stands on the edge and two or more black pawns stand on the
// three squares in front of him (one step toward the centre).
bool HasBlackPawnShield(TChessboard& node);
// The black king is on one of White's first two ranks with a black pawn next
// to him.
bool IsBlackPawnNearLowKing(TChessboard& node);
// White has exactly a queen and a knight (no pawn, rook or bishop); the
// knight stands within two king steps of the black king and the lifted king
// has at most two flight squares.
bool IsQueenKnightNet(TChessboard& node);
// White has exactly one rook, and every empty square from which it could give
// check along a clear line next move is one Black attacks and White does not
// defend (the rook's checks are all met by a capture).
bool IsSingleRookCheckDefended(TChessboard& node);
// At least two black men stand next to the black king and the lifted king has
// at most one flight: his own men box him in, so keeping him surrounded suits
// better than a wider edge zone.
bool PrefersSurroundedKing(TChessboard& node);
// The queen on `queenSquare` bears on two or more squares next to the black
// king along her lines, seeing through him and through White's own bishops,
// rooks and queens that move along the same line (a battery): the root rule
// asks it only where no free line of hers reaches his zone.
bool QueenControlsKingZone(TChessboard& node, int queenSquare);

// 0 unless White's only officer is a queen and Black has nothing but pawns
// besides the king; then -1 when a black pawn stands on White's second rank
// (one step from queening), else the number of black pawns.
int8_t RateQueenAgainstKingPawns(TChessboard& node);
