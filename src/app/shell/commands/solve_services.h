// What the window's commands need of solve control: whether the current
// problem or any problem is being solved, and pausing, resuming and stopping
// solves. Solve control (app/solve/solve_control.cpp) defines these; it keeps
// the set of problems being solved and carries the requests to the engine
// through each problem's control value.
#pragma once
#include <atomic>
#include <cstdint>

class TChessProblem;

namespace shell {

// The current problem is being solved: it is in the solving set, or an
// engine call (a solve, a verification) runs for it.
bool IsCurrentProblemSolving();
// Some problem is in the solving set (from the start of its solve to the
// end of its thread), or an engine call runs for one.
bool IsAnyProblemSolving();
// Something runs that reads the problems of the open collection or plays
// on the shown board: a solving thread (full, played position, best
// defence, engine move, including the play of its answer), a move played
// out, a variant shown or presented, or a regression test. The file-change
// poll waits while it is true, since a reload frees those problems.
bool IsOpenCollectionInUse();
// Pauses the current solve: every thread, or only the selected thread.
void PauseSolving(bool oneThread);
void ResumeSolving();
// Stops the current problem's solve and waits, keeping the window's events
// flowing, until its thread has ended.
void StopSolving();

// Stops every solve before the collection is replaced or the program ends,
// and waits for the solving threads.
void StopAllSolves();

// Starts the regression-test thread with the mirror and quick switches;
// false when it could not be started.
bool StartRegressionThread(bool mirror, bool quick);
// Set while the regression-test thread lives.
extern std::atomic<bool> g_bRegressionThreadActive;

} // namespace shell
