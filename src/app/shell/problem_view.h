// The problem on the window: the saved state of the current problem and its
// unsaved changes, the history of problems viewed, the stipulation text and
// showing a position on the board.
#pragma once
#include <cstdint>
#include <string>

struct TChessboard;
class TChessProblem;

namespace shell {

// Remembers the current problem as last saved (its whole file entry); with
// isNew it counts as unsaved until written.
void TakeSavedProblemState(bool isNew = false);
// The current problem differs from its saved state, or is new.
bool HasUnsavedChanges();
// Takes the current entry text as the saved one, keeping the new-problem
// mark: for renames that apply to the saved state as well (languages).
void UpdateSavedProblemEntry();
// The saved entry of the current problem (its file text) and whether it is a
// new problem not yet written.
const std::string& SavedProblemEntryText();
bool IsSavedProblemNew();
// Makes the next unsaved-changes test answer true (a failed reload keeps old problems).
void MarkSavedStateStale();

// Appends the id after the current place of the history (cutting what lay
// after it) and returns the new place.
int PushNavigationHistory(uint32_t id);

// "#n" for a directmate, "s#n" for a selfmate, "" for a game; throws a
// narrow text for any other kind.
std::string GetStipulationText(const TChessProblem& problem);

// The online tablebase answered a position: the window repaints when it is
// the shown one (the move number not compared).
void OnTablebaseAnswer(const char* positionText, uint8_t found);

// Asks the online tablebase about the position, unless the shown positions
// are passing ones (a variant being played, the number box moving through
// the problems): those are not looked up.
void LookUpShownPosition(const TChessboard& board);

// At most seven men with the kings: the online tablebase knows the position.
bool HasTablebaseMaterial(const TChessboard& board);

// The window's part of a solve that set up the problem's root anew (the
// problem's window callback): for the problem shown, its start board is on
// the board again and the engine reports to the window's progress strip.
void OnProblemSolveFinished(TChessProblem* problem, uint8_t threads);

// How many times showing a new problem reset the online answers in memory;
// fileRead tells whether the last reset read the problem's cache file.
uint64_t TablebaseAnswerResets(bool* fileRead = nullptr);

// Shows the board: its problem's solved-positions files are read again (they
// may be due since the position was set), it becomes the shown board and the
// problem's played position; a new problem's cached online answers are read,
// and, unless noLookup, the position is looked up; clearReplacing ends a
// board replacement.
void ShowProblemPosition(TChessboard* board, bool clearReplacing, bool noLookup);

} // namespace shell
