#include "chess/board/thread_ordinals.h"

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "problems/problem.h"
#include "problems/root_move_solver.h"

namespace {

int MovesPlayed(const TChessboard& node) { return (int(node.m_nRootPlies) - int(node.m_nPlies)) / 2; }

const TRootMoveSolver* RootSolverOf(const TChessboard& node) {
    return node.m_pProblem ? GetRootMoveSolver(*node.m_pProblem) : nullptr;
}

} // namespace

int32_t GetThreadOrdinal(const TChessboard& node) {
    uint16_t d = uint16_t(MovesPlayed(node));
    int32_t t = node.m_pSearchData->m_nThreadsPerLevel;
    int32_t fanOut = t;
    if (const TRootMoveSolver* solver = RootSolverOf(node)) {
        uint32_t cap = uint32_t(solver->m_nPrevThreadCount);
        if (cap > 1 && cap < uint32_t(t)) fanOut = int32_t(cap);
    }
    int32_t cur = t, prev = 0;
    for (int i = 1; i < d; ++i) {
        prev = cur;
        cur = cur * (fanOut + 1);
    }
    return cur + (int32_t(node.m_pSearchData->m_shThreadNo) - prev) * fanOut;
}

bool IsThreadInControlRange(const TChessboard& node, int16_t ordinal) {
    if (!node.m_pProblem || MovesPlayed(node) >= int(node.m_pProblem->m_nMultithreadingLevels)) return false;
    int16_t first = int16_t(GetThreadOrdinal(node));
    int32_t extra = 0;
    if (const TRootMoveSolver* solver = RootSolverOf(node)) extra = solver->m_nPrevThreadCount;
    int16_t last = int16_t(first + extra);
    return first <= ordinal && ordinal <= last;
}
