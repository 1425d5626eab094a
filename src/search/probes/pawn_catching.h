// Can White win a black pawn before it runs, with the king or a single piece?
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// The white king or White's piece on `catcher` wins the black pawn on `pawn`
// within the plies (3 with White to move, 2 with Black to move) whatever Black
// replies, without losing the piece: an exact search over both sides' real
// moves on the child records. A pawn that promotes is followed to its new
// square. The node is not changed.
bool CanCatchBlackPawn(TChessboard& node, int pawn, int catcher, uint8_t plies);

// Two of the listed squares hold black pawns (exactly two), and White wins
// both at once: one by the king (within two steps of it) and the other by
// White's single queen, rook, bishop or knight.
bool CanCatchTwoBlackPawns(TChessboard& node, const SquareList23& list);
