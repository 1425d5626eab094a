// Mates within five and seven plies for the attacker's side, with the solve's
// temporary register as their cache: a verdict found from one branch, White
// candidate or thread costs the next asker one look-up. The searched depth
// does not grow with the node's plies left; the register keeps the verdict
// under the function's own depth (5 or 7). The node has White to move and is
// left as it was; children are built on its next stack records.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// 1 when White mates within 5 plies (three White moves), else 0. With fewer
// plies left the short tests answer (mate in one, mate in two).
uint8_t FindQuickMate(TChessboard& node);
// 1 when White mates within 7 plies, else 0; a node with fewer than 7 plies
// left is FindQuickMate's.
uint8_t FindQuickMateDeep(TChessboard& node);
