// Moving between the problems of the open collection: next and previous with
// wrap-around, first and last, by id, back and forth through the problems
// viewed; new problems; the check before the program closes; the help box on
// the engine threads.
#pragma once
#include <cstdint>
#include <string>

namespace shell {

// By id: the target is a problem id. By direction: a target below 0 goes to
// the previous problem (from the first to the last), 0 or above to the next
// (on the last one it asks whether to make a new problem). `record` enters
// the problem into the history of problems viewed. A navigation that arrives
// while another waits for an answer is ignored.
void GoToProblem(int32_t target, bool byId, bool record, bool clearProgress);
// The status line that the next GoToProblem shows once it has left the
// current problem (the find's "Problem 2 of 5 ..."); a declined move shows nothing.
void KeepFindTextForNavigation(const std::string& text);
// A new problem (kings on e1 and e8) after the last one, in the set-up mode.
void NewProblem();
// Ctrl-Minus and Ctrl-Plus: one step back or forward in the history of
// problems viewed, without recording; nothing at its ends.
void GoBackInHistory();
void GoForwardInHistory();

// Before the program closes: the unsaved changes (Cancel refuses), then the
// running solves. True when the program may close.
bool CanCloseProgram();

// The position set-up mode: switched off (the position is checked and
// accepted; false when it was refused) or on (false).
bool TogglePositionSetup();

// The information box about the thread buttons.
void ShowThreadsHelp();

} // namespace shell
