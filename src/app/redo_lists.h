// The window's redo lists as the move-list player sees them. The lists
// themselves and the consumption of a played move are the shell's
// (app/shell/commands/redo_lists.h).
#pragma once

// Keeps a copy of every problem's redo list before a move list is played over them.
// interim: the paste of a move list, which puts the copy back, does not exist yet; nothing to copy.
inline void SaveRedoListsBeforeMoveList() {}
