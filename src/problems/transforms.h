// Position transforms: mirror left to right, swap the colours, shift the
// pieces, rotate the board. The problem transforms rewrite the problem's start
// position, rebuild its derived fields and re-key its position store.
#pragma once

#include "chess/board/board.h"

class TChessProblem;

// Swaps files a-h, b-g, c-f, d-e and rebuilds the derived fields (a set-up
// error reaches the caller). True when the mirror cannot have changed a
// castling possibility, false when a king on e1/d1 (e8/d8) stood with a rook
// of its colour in a corner of its first rank. A board of a problem re-keys
// the problem's position store and mirrors its sort indications.
bool MirrorBoard(TChessboard& board);

// Ranks mirrored and colours swapped; the description gets "B&Wh.swapped: ".
void SwapColours(TChessProblem& problem);
// n files towards h (n > 0) or a (n < 0); n = 8 one rank up, -8 one rank down.
// Pieces pushed off the board are lost. The description stays.
void ShiftPosition(TChessProblem& problem, int n);
// A quarter turn clockwise as White sees it (a1 to a8, a8 to h8); the
// description's "Rotated N°: " prefix counts the turns and goes at 360.
void RotatePosition(TChessProblem& problem);

// The squares alone, rewritten in place as the two transforms above move
// them, for a look at the result before a problem's position changes.
void ShiftSquares(uint8_t squares[64], int n);
void RotateSquares(uint8_t squares[64]);
