// White's checking moves that a short mate by safe checks may try: the
// moved piece cannot simply be taken, and the move does not bring back a
// position met earlier in the line.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// White to move: the legal checks (a one-square king step only when it
// uncovers a check) after which Black cannot take the moved piece (with a
// check uncovered by another piece, only the king could) and which repeat no
// earlier position of the line within the problem's plies. Black to move and
// not in check: Black passes and the safe moves after it are collected,
// without the repetition filter. Room for 256; returns the count.
uint8_t CollectSafeWhiteMovesNoRepetition(TChessboard& node, TMove* moves);
