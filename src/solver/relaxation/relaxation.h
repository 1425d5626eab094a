// Relaxation of the special heuristics between passes: when a pass under the
// special heuristics finds no key move, one call loosens the setting of the
// root node by exactly one step (a bit, a parameter or the forced-mate mode),
// and the driver runs the heuristic pass again.
#pragma once
#include <array>
#include <cstdint>

struct TChessboard;
class TChessProblem;

// Results beside 0 (nothing was relaxed: no heuristic left, or relaxation not
// allowed) and 1 (one step taken).
constexpr int8_t RELAX_TIME_DEPENDENT = -1;

// One step on the node (White to move; a Black-to-move node relaxes its
// parent's setting and takes it over). 0, 1, or RELAX_TIME_DEPENDENT for
// the extra forced-mate step that is taken only when the passes so far were
// quick. The node's key is recomputed after every change of its flag word.
int8_t TryRelaxSpecialHeuristics(TChessboard* node);

// The time-dependent step measures milliseconds with this clock
// (platform::TickCount64 unless a test installs another); null restores it.
using TRelaxationClock = uint64_t (*)();
void SetRelaxationClock(TRelaxationClock clock);

// The outcome of the time-dependent step: measured (the program: the
// passes' own time decides), or fixed as if every pass were quick or slow, for
// runs whose search tree must not depend on the machine's speed and load (the
// node-count signature, the tests). Measured unless set.
enum class TTimeStepOutcome : uint8_t { Measured, Quick, Slow };
void SetTimeStepOutcome(TTimeStepOutcome outcome);
TTimeStepOutcome TimeStepOutcome();

// The problem's relaxation time stamps, saved and put back by callers that
// relax a copy of the setting only to count the steps.
using TRelaxationTicks = std::array<uint64_t, 65>;
TRelaxationTicks SaveRelaxationTicks(const TChessProblem& problem);
void RestoreRelaxationTicks(TChessProblem& problem, const TRelaxationTicks& ticks);
