// The hooks through which the engine reaches the window: the redo lists that a
// played move list edits and the board the window shows. The engine keeps
// neutral defaults until they are installed, so it never includes the window.
#pragma once

// Installs the window's hooks in the engine (the redo lists, the shown board);
// the window calls it when it starts.
// The console runner installs none: no redo lists, no current board.
void InstallWindowHooks();
