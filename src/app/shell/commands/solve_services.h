// What the window's commands need of solve control: whether the current
// problem or any problem is being solved, and pausing, resuming and stopping
// solves. The solving threads keep the problem's idle mark and control value;
// these read and write them.
#pragma once
#include <atomic>
#include <cstdint>

class TChessProblem;

namespace shell {

// The current problem is being solved (its idle mark is clear).
bool IsCurrentProblemSolving();
// Some problem of the open collection, or a solve counted in g_nRunningSolves, runs.
bool IsAnyProblemSolving();
// Pauses the current solve: every thread (thread -1) or one thread.
void PauseSolving(int16_t thread);
void ResumeSolving();
// Stops the current problem's solve and waits, pumping the window's events,
// until its thread has ended.
void StopSolving();

// Stops every solve before the collection is replaced or the program ends.
// Solve control installs its own; the default asks every problem being
// solved to stop and waits for each, pumping the window's events.
using TStopAllSolvesHook = void (*)();
void SetStopAllSolvesHook(TStopAllSolvesHook hook);
void StopAllSolves();

// The regression-test thread: started by the tool command with the mirror and
// quick switches; solve control installs the starter. Without one the command
// says the test cannot run.
using TRegressionStarter = bool (*)(bool mirror, bool quick);
void SetRegressionStarter(TRegressionStarter starter);
bool StartRegressionThread(bool mirror, bool quick);
// Set while the regression-test thread lives.
extern std::atomic<bool> g_bRegressionThreadActive;

} // namespace shell
