// Small tests of the move ordering about the black king: rooks that cut it
// off, a black reply that counters a White move against one piece, and a
// square near a black pawn's path.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The white rooks that cut the black king off along a file or rank next to
// it, safe from Black's other pieces and, next to the king, defended. White's
// first minor piece and Black's first minor piece do not block the walks.
int CountRooksCuttingBlackKing(TChessboard& node);
// Black to move: some reply refutes on material, lets Black take on `square`
// after another piece moved, puts the piece on `square` where White can
// take it only at a loss, or uncovers a check by a piece next to the white
// king that the king cannot take. False for a square off the board.
bool HasBlackCounterReply(TChessboard& node, int square);
// 1 when the square lies near the path of the black pawn on `pawnSquare`
// towards its promotion, else 0 (always 0 more than two files away).
uint8_t IsSquareNearBlackPawnPath(int square, int pawnSquare);
