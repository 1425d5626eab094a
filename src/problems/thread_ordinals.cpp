#include "problems/thread_ordinals.h"

#include <algorithm>

#include "chess/board/board.h"
#include "chess/board/search_data.h"

#include "problems/problem.h"
#include "problems/root_move_solver.h"

namespace {

int MovesPlayed(const TChessboard& node) {
    return (int(node.m_nRootPlies) - int(node.m_nPlies)) / 2;
}

const TRootMoveSolver* RootSolverOf(const TChessboard& node) {
    return node.m_pProblem ? GetRootMoveSolver(*node.m_pProblem) : nullptr;
}

constexpr int64_t kLastOrdinal = kThreadOrdinalPastLast - 1;
// Beyond this the first ordinal is past the last one whatever the thread's
// own number (it exceeds cur / (fan-out + 1), and the fan-out is below 256).
constexpr int64_t kSaturation = int64_t(1) << 40;

} // namespace

int64_t LevelFanOut(const TChessboard& node) {
    const int64_t t = node.m_pSearchData->m_nThreadsPerLevel;
    if (const TRootMoveSolver* solver = RootSolverOf(node)) {
        const uint32_t cap = solver->m_nPrevThreadCount.load(std::memory_order_relaxed);
        if (cap > 1 && cap < uint32_t(t)) return int64_t(cap);
    }
    return t;
}

int32_t GetThreadOrdinal(const TChessboard& node) {
    const uint16_t d = uint16_t(MovesPlayed(node));
    const int64_t t = node.m_pSearchData->m_nThreadsPerLevel;
    const int64_t fanOut = LevelFanOut(node);
    int64_t cur = t, prev = 0;
    for (int i = 1; i < d; ++i) {
        prev = cur;
        cur = cur * (fanOut + 1);
        if (cur > kSaturation) return kThreadOrdinalPastLast;
    }
    const int64_t first = cur + (int64_t(node.m_pSearchData->m_shThreadNo) - prev) * fanOut;
    return int32_t(std::clamp<int64_t>(first, -kThreadOrdinalPastLast, kThreadOrdinalPastLast));
}

bool CanNumberSplitThreads(int32_t firstOrdinal, int threads) {
    return firstOrdinal >= 0 && int64_t(firstOrdinal) + threads - 1 <= INT16_MAX;
}

bool IsThreadInControlRange(const TChessboard& node, int16_t ordinal) {
    if (!node.m_pProblem || MovesPlayed(node) >= int(node.m_pProblem->m_nMultithreadingLevels)) return false;
    const int32_t first = GetThreadOrdinal(node);
    // A split whose ordinals do not fit the 16-bit thread numbers starts no thread.
    if (first < 0 || first > INT16_MAX) return false;
    int64_t extra = 0;
    if (const TRootMoveSolver* solver = RootSolverOf(node)) extra = solver->m_nPrevThreadCount.load(std::memory_order_relaxed);
    const int64_t last = std::min<int64_t>(first + extra, INT16_MAX);
    return first <= ordinal && ordinal <= last;
}
