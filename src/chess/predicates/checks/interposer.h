// A white man (not the king) that can legally step onto a given empty
// square: the interposition test of the check-parry and interposition
// predicates.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// 1 with the man's file and rank in out[0], out[1]; 0 when none. Tried in
// order: pawns (a push, or a double push onto the fourth rank), knights, then
// the line pieces (the queen, the rooks, the bishops from the slots while
// they are complete; otherwise the diagonal rays up-right, down-right,
// up-left, down-left, then the file and rank rays down, up, left, right from
// the square). A man whose move would expose the white king is passed over.
uint8_t FindWhiteInterposer(const TChessboard& node, int file, int rank, uint8_t* out);
