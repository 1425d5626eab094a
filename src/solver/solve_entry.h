// The engine entry of one solve: prepares the problem and the engine's
// settings, sizes the temporary register, probes the global register and the
// online tablebase, answers from a stored result when asked, runs the root
// driver beside the time-limit watchdog, answers a driver's request for other
// thread counts, stores the result and, in a regression test or without a
// window, writes the result line.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chess/board/square_lists.h"

class TChessProblem;
struct TChessboard;

// Solve control's clock callback: resets the problem's clock and tells
// whether the regression test still runs.
using TClockCallback = bool (*)(uint32_t problemId);

// Returns the key moves found (empty when none or when the solve was
// refused). Throws ChessException for a start position that cannot be solved
// (more than 599 plies, a side in check that may not be).
TMoveList SolveProblem(TChessProblem* problem, void* window, uint64_t* elapsedOut, uint8_t useStoredResult,
                       int32_t* storedStatsOut, uint64_t* excludedMs, int32_t requiredHeuristics,
                       uint8_t regressionRunning, TClockCallback clockCallback, uint8_t* timedOutOut);

// A sink set here receives every result line SolveProblem composes; outside
// a regression test the line then no longer goes to standard output (the
// console runner prints its own form of it). Null puts standard output back.
using TResultLineSink = void (*)(const std::string& line);
void SetResultLineSink(TResultLineSink sink);

// The window asks the engine's questions of a solve (a thread request)
// through this runner, so that the problem's live clock stands still while
// one is open; without a runner the question is asked directly.
using TSolveQuestionRunner = int (*)(TChessProblem& problem, const std::function<int()>& question);
void SetSolveQuestionRunner(TSolveQuestionRunner runner);

// Set while the solve that runs is the last act of the process: the solve then
// leaves its position store filled, as freeing it entry by entry takes seconds
// after a long solve and the system takes the memory back at once at the exit.
extern std::atomic<uint8_t> g_bKeepStoreAfterSolve;

// The line SolveProblem wrote last (for the console runner, which needs the
// verdict of a line that went to standard output).
std::string LastResultLine();

// "1.Qa1-a8; 2.Rb1-b8+": White's moves of a variant played from the start
// board, as sort indications.
std::string MainVariantToSortIndications(const std::vector<TMove>& variantMoves, TChessboard* startBoard);

// The memory limit of the global register for a problem, in bytes.
uint64_t GlobalRegisterMemoryLimitFor(const TChessProblem& problem);

// The problems whose root position is being looked up in the online
// tablebase. An entry is removed when its answer comes, when the lookup was
// not started or gave up, when the wait for it ends, and when the solve that
// added it returns, so no entry outlives its problem.
void AddPendingLookup(TChessProblem* problem);
void RemovePendingLookup(TChessProblem* problem);
// The answer of a lookup: the position's text up to its first '_' is matched
// against the FEN of each listed problem's start position; the first match
// is removed and its pending count lowered.
void OnOnlineLookupAnswered(const char* positionText, uint8_t code = 1);
size_t PendingLookupCount();
