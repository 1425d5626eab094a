// White figures that cannot move usefully, the free white officers, and the
// blocked-position pattern of the root order.
#pragma once

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// The white bishop, rook, queen or knight on `square` cannot move usefully:
// every square a line piece could step to first holds a white man other than
// the king (or is off the board); every jump of a knight lands on such a man
// or on an empty square Black attacks (a capture is always of use).
bool IsWhiteFigureBlocked(TChessboard& node, int square);

// White's play is blocked: White has at least one bishop, rook, queen or
// knight, each of them cannot move usefully (IsWhiteFigureBlocked), and no
// white pawn has a legal move; only the king is left to move.
bool IsWhitePlayBlocked(TChessboard* node);

// The squares of the white queens that can move usefully; when there is
// none, of the rooks, then bishops, then knights (by IsWhiteFigureBlocked).
void ListFreeWhiteOfficers(TChessboard& node, SquareList64& list);
