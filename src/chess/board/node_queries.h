// Small node queries of the solving driver, the window and the progress display.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The number of scheduler levels a solve of this depth may use; n is the
// SchedulerLevels setting plus one, or the problem's own value.
int16_t ClampSchedulerLevelsToDepth(const TChessboard& node, int16_t n);

// The nodes from `current` back to the root, both included (0 for none).
int CountPlayedNodes(const TChessboard* current);
// The same for the window's current board (0 while no window has installed its hook).
int CountPlayedNodes();

// The board the window shows. The application installs the hook at start-up;
// without one (the console runner) there is no current board.
using TCurrentBoardHook = const TChessboard* (*)();
void SetCurrentBoardHook(TCurrentBoardHook hook);

// The special-heuristics word shown for a node: inside a quicker-mate look-up,
// that of the nearest ancestor of the same side to move outside it.
uint32_t GetEffectiveHeuristics(const TChessboard& node);
