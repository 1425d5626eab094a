// The window's regression test: every problem of the open collection solved
// one after the other through the window's own operations, optionally a
// second time mirrored left to right, with the requirement lines and the
// engine's result lines in RegressionTest.log. Problems that ask for it
// (GUICHECK, GUICHECKBESTDEFENCE) have their main variant replayed against
// the engine's best defences and continuations.
#pragma once
#include <cstdint>

class TChessProblem;

namespace solve {

// Starts the test thread (the caller has set the regression-running flag
// and rotated the log); false when it could not be started.
bool StartRegressionTestThread(bool mirror, bool quick);
// Waits for the test thread, keeping the window's events flowing.
void WaitForRegressionThread();

// The thread body: every problem in ascending id order while the
// regression-running flag is set; the flag is cleared at the end.
void RegressionTestThreadProc(bool mirror, bool quick);

// Whether the online tablebase answers the start position's requirement of
// the problem (the position is answered locally or by a cached online
// answer); true when online look-ups are not allowed.
bool TablebaseRequirementMet(TChessProblem& problem);

// How a step of the main-variant check starts its analysis (the window's
// solve command, which picks the analysis by the side to move); tests
// replace it. Null restores the default.
using TVariantStepStarter = void (*)(bool allSolutions);
void SetVariantStepStarter(TVariantStepStarter starter);

} // namespace solve
