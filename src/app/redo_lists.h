// The window's redo lists: the moves taken back from each problem's line that
// can be replayed, one list per problem.
#pragma once
#include "chess/notation/move.h"

// The callback of the move-list player: the redo list of the current problem
// drops its last entry when the move equals it and is emptied otherwise.
// interim: the main window and its redo lists do not exist yet; nothing to edit.
inline void ConsumeRedoMove(const TMove& move, int value) {
    (void)move;
    (void)value;
}

// Keeps a copy of every problem's redo list before a move list is played over them.
// interim: the main window and its redo lists do not exist yet; nothing to copy.
inline void SaveRedoListsBeforeMoveList() {}
