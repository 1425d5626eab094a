// Board tests of the black king's surroundings and of White's threats with
// which the relaxation of the special heuristics decides which heuristic to
// relax, end or exchange (the search-data set-up asks some of them too).
// Each takes a node with White to move and leaves it as it was.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// With the black king lifted: some free flight square (no black man, not
// attacked by White) leads on to a free square two steps from the king.
bool CanBlackKingEscapeTwoSteps(TChessboard& node);
// Some black pawn that a black piece other than a pawn protects can move.
bool IsProtectedBlackPawnMobile(const TChessboard& node);
// The queen-against-pawn-shield lock: 0 when it does not hold, else 255 with
// the black king on rank 4 and 1 higher up.
uint8_t IsQueenPawnLockZugzwang(TChessboard& node);
// Every square next to the black king (3 in a corner, 5 on an edge, 8
// elsewhere) holds a black man.
bool IsBlackKingSurroundedByOwnMen(const TChessboard& node);
// Free squares (no black man, not attacked by White) at distance exactly 2
// from the black king.
uint8_t CountBlackKingSecondRingSquares(const TChessboard& node);
// A white rook or queen flanks the black king along the neighbouring file or
// rank and cannot simply be taken.
bool IsBlackKingFlankedByHeavyPiece(TChessboard& node);
// White men other than pawns, the white king included, within four squares
// of the black king.
uint8_t CountWhiteFiguresNearBlackKing(const TChessboard& node);
// White has a legal move after which Black, not in check, is mated in one
// when he passes.
bool HasMateThreatMove(TChessboard& node);
