// Which menu commands are enabled: the window's state reduced to a few terms,
// and the rule of every command that depends on them.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <string>

class TChessProblem;
struct TChessboard;

namespace shell {

class IMenuView;

struct TMenuTerms {
    bool m_bRunning = false;     // the current problem is being solved, or a regression test runs
    int m_nShowMainVariant = 0;  // solve-and-show of the main variant: 0 off, 1 running, 2 paused
    int m_nAnimation = 0;        // variant animation: 0 off, 1 running, 2 paused
    bool m_bPlayed = false;      // not running and the board shows a position reached by moves
    bool m_bRedo = false;        // not running and the redo list has moves
    bool m_bWhite = true;        // no board, or White to move
    bool m_bPlies = false;       // the shown board has plies left
    bool m_bMoved = false;       // the shown board's plies left differ from its plies at the root
    bool m_bPaused = false;      // the solve is paused as a whole (control 1 aimed at every thread)
    bool m_bUnsaved = false;     // the current problem has unsaved changes
    bool m_bUndoEdit = false;    // an edit can be undone now
    bool m_bRedoEdit = false;    // an undone edit can be redone now
    bool m_bHasVariants = false; // the current problem has at least one variant
    bool m_bHasMainVariant = false;
    bool m_bFoundProblems = false; // the last search of the find dialog left results
    bool m_bFirstProblem = false;  // the current problem is the first of the collection
    bool m_bHistoryBack = false;   // the history of problems viewed has an entry before the current one
    bool m_bHistoryForward = false;
    bool m_bThreadWatched = false; // one engine thread is watched on the progress strip

    bool Idle() const { return !m_bRunning && m_nShowMainVariant == 0 && m_nAnimation == 0; }
};

// The terms of the window's state now; none but the defaults without a shown board.
TMenuTerms CurrentMenuTerms();
// Nothing runs for the window now: no solve of the current problem, no
// regression test, no solve-and-show and no variant animation.
bool WindowIdle();
// Command id -> enabled, for every command whose state depends on the terms.
std::map<int, bool> MenuCommandStates(const TMenuTerms& terms);
// Sets the enabled states in the view (the problem-type checks, and 196 and
// 197 always off, included).
void ApplyMenuCommandStates(IMenuView& view);

// The body of a tooltip as the state asks: empty where the control does
// nothing now (while running, nothing to take back, redo or save), the tag
// icon with the problem's tags, the watched-thread place only while a solve
// of at least two root threads runs.
std::string TooltipTextByState(int tip);

// The picture of the start/stop button for the shown position: STOP (387)
// or resume (389) while anything runs; otherwise START greyed (385), plain
// (379), with "!" (380), with a book and "!" (381), with books (383) or with
// a book (384), by what the problem's result register knows.
int StartButtonBitmap(TChessProblem& problem, const TChessboard& shown, bool setup, bool solving);

// The processors the affinity menu shows checked (bit j: item 2000 + j), as the last refresh set them.
extern std::atomic<uint64_t> g_nAffinityMenuMask;

// Solve-and-show of the main variant and the variant animation: 0 off, 1 running, 2 paused.
extern std::atomic<int> g_bShowMainVariantAfterSolve;
extern std::atomic<int> AnimationState;

} // namespace shell
