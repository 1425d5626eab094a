// Making a move on a bare board: the move-makers of the endgame-table lookups,
// which apply no special-heuristic restriction but keep every derived field of
// the node exact and give a material verdict. The caller copies the parent
// into the child record, points the child's m_pPrev at it and calls them on
// the child; a refused move leaves the child half made (the caller drops it).
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// White's move: 1 made, 0 refused (illegal, or a capture that leaves White
// only knights against material they cannot mate, with more than one ply
// left and no pawn on the board). Byte 3 of the move becomes the en-passant
// flag.
uint8_t MakeMoveWhite(TChessboard& node, TMove& move);

// Black's move (from equal to to: a pass): 1 made, 0 refused (illegal), 255
// made but White can no longer force mate (any result with bit 7 set is a
// move made with no win for White). Byte 3 of a move becomes the en-passant flag.
uint8_t MakeMoveBlack(TChessboard& node, TMove& move);

// After White's capture on a board without pawns and White's officers one or
// two knights only: true when the knights cannot mate what Black has left.
bool KnightsOnlyVerdictRefuses(TChessboard& node);
