// White officers walled in by Black's pawn chain: a piece that can never get
// out takes no part in the attack.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The white bishop on `square` cannot get out: every diagonal is closed by
// squares black pawns hold, stuck white pieces or the edge, also after one
// bounce off an edge square. Pieces moved for the test are put back (board,
// counts and slots as before).
bool IsWhiteBishopShutIn(TChessboard& node, int square);

// The shut-in white bishops, rooks, queens and knights, counted; their
// squares in square order go to `out` (room for 15) when it is given.
uint8_t ListShutInWhitePieces(TChessboard& node, uint8_t* out = nullptr);
