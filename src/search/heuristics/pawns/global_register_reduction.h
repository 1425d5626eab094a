// SH_REDUCTIONTOGLOBREGPOS: with the black pawns that cannot matter taken off
// the board, the position may be an endgame of the global register in which
// White cannot mate within the plies left; the line is then cut.
#pragma once

#include "chess/board/board.h"

// True when the line may be cut. Works on the node in place: the black pawns
// it takes off stay off and bit 0x800 of m_nFlags112 is set or cleared; the
// caller keeps a copy of the node and puts it back afterwards.
bool ReduceToGlobalRegisterPosition(TChessboard& node);
// One of White's candidate moves (all moves, or captures, pawn moves and
// pins against the black pieces that could still move) leaves Black, not in
// check, without a legal move.
bool CanWhiteStalemateInOne(TChessboard& node);
