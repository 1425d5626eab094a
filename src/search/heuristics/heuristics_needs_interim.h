// Routines of the White-move analysers that the special heuristics' predicates
// call before their owner builds them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the temporary and global registers are not asked, so no reply is
// ever known. After a White move (Black to move): 0 when a reply is refused
// with 255 or when Black has no legal reply and is not in check; 1 when Black
// has no legal reply and is in check; otherwise -1 (undecided).
int8_t AreAllBlackRepliesKnownMates(TChessboard& node);
