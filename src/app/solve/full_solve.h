// The full-solve thread: solves the current problem from its start position
// with the engine's SolveProblem, runs the problem's clock meanwhile, and
// reports: the program log line, the status text, a box for several or no
// solutions, the first key move played on the board, the next step of the
// auto-play mode, and in a regression test a hit time limit. A problem the
// user has left reports through a completion box instead.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "chess/board/square_lists.h"

class TChessProblem;

namespace solve {

// The full-solve threads running (a count: several problems may be solved at
// once, and a saved-and-restored flag would stay set after overlapping solves).
extern std::atomic<int32_t> g_nFullSolvesRunning;
// The pause before and after a key move is played on the board: outside and
// inside a regression test (tests shorten them).
extern std::atomic<uint32_t> g_nKeyAnimationDelayMs;
extern std::atomic<uint32_t> g_nRegressionAnimationDelayMs;

// The last result of the current problem: its key moves and result byte.
struct TLastResult {
    int32_t m_nProblemId = -1;
    TMoveList m_Keys;
};
TLastResult GetLastResult();
void SetLastResult(int32_t problemId, const TMoveList& keys);

// The thread procedure; its argument is the problem, entered in the solving set.
uint32_t SolveProblemThreadProc(void* problem);

// The text of a failure that reached a thread boundary (call inside a catch).
std::string CurrentExceptionText();

} // namespace solve
