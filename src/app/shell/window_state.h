// The window side's shared state without Qt: the open collection, the
// problem shown and its board, the modes and marks of the main window, and
// the lock that guards what the window shows. The window thread owns it;
// workers touch only what DisplayLock guards, and only under it.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "problems/problem_collection.h"

struct TChessboard;
class TChessProblem;

namespace shell {

// Guards the shown board, the progress snapshot, the status text and the
// hover state. Recursive: a repaint asked for under it may paint at once.
extern std::recursive_mutex DisplayLock;

// The one open collection.
TProblemCollection& OpenCollection();

// The problem shown, by id; 0 is no problem (the collection's end).
extern std::atomic<uint32_t> CurrentProblemId;
// The current problem, or null when there is none or its id is gone.
TChessProblem* CurrentProblem();

// The board on the window: the current problem's start board or a node played from it.
TChessboard* GetShownBoard();
void SetShownBoard(TChessboard* board);

// The open collection takes the problems read into `fresh`, and how far that
// read came; `fresh` is left with the old problems, for the caller to free.
void ReplaceOpenCollection(TProblemCollection& fresh);

// Modes and view.
extern std::atomic<bool> bSetupMode;
extern std::atomic<bool> g_bBoardFlipped;
extern std::atomic<bool> g_bProgressPanelEnlarged;
extern std::atomic<int> g_nFrameExtra;
extern std::atomic<bool> g_bReplacingShownBoard;
// Check box 502: the progress strip numbers the moves by the moves remaining.
extern std::atomic<bool> g_bRemainingMovesNumbering;

// Start-up marks: the menus and the first collection are ready; a paint has
// ended; the board and the panels were painted completely once.
extern std::atomic<bool> g_bStartupDone;
extern std::atomic<bool> g_bPaintedOnce;
extern std::atomic<bool> g_bFirstPaintDone;

// A regression test was started and may go on; clearing it asks the test to stop.
extern std::atomic<bool> g_bRegressionRunning;

// The theme names by language (0 Polish, 1 English, 2 Ukrainian).
extern std::set<std::wstring> ThemeNameLookup[3];

// The problems viewed, by id, and the place in that list (-1 when empty).
extern std::vector<uint32_t> NavigationHistory;
extern int NavigationPosition;
extern std::mutex NavigationLock;

// The painter measured the title taller than 18 pixels (the display is
// scaled); the warning about it was shown in this run.
extern std::atomic<bool> g_bScalingDetected;
extern std::atomic<bool> g_bScalingWarningShown;
// Run before every window event: warns once per run about a scaled display
// unless the user declined it for good ("No" stores ScalingWarningDismissed).
void CheckScalingWarning();

// Asks the window to repaint itself (no-op until a window installs one).
using TRepaintHook = void (*)();
void SetRepaintHook(TRepaintHook hook);
void RequestRepaint();
// Paints the window before returning when called on the window thread (what
// follows may hold the thread a while); elsewhere as RequestRepaint.
void SetRepaintNowHook(TRepaintHook hook);
void RepaintNow();

// Forgets the whole window state: an empty collection, no problem, no
// board, marks cleared (tests and a fresh start).
void ResetWindowState();

} // namespace shell
