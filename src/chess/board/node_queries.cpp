#include "chess/board/node_queries.h"

#include <atomic>

#include "chess/board/search_data.h"

namespace {

std::atomic<TCurrentBoardHook> g_pfnCurrentBoard{nullptr};

} // namespace

int16_t ClampSchedulerLevelsToDepth(const TChessboard& node, int16_t n) {
    int16_t rootPlies = int16_t(node.m_nRootPlies);
    int16_t margin = (node.m_nFlags112 & F112_LONG_PROBLEM) ? 17 : 15;
    if (rootPlies > margin) {
        int16_t bound = int16_t((rootPlies - margin) / 2);
        return n < bound ? n : bound;
    }
    return n < 0 ? n : 0;
}

int CountPlayedNodes(const TChessboard* current) {
    int count = 0;
    for (const TChessboard* n = current; n; n = n->m_pPrev) ++count;
    return count;
}

void SetCurrentBoardHook(TCurrentBoardHook hook) { g_pfnCurrentBoard.store(hook); }

int CountPlayedNodes() {
    const TCurrentBoardHook hook = g_pfnCurrentBoard.load();
    return CountPlayedNodes(hook ? hook() : nullptr);
}

namespace {

bool InQuickerMateLookup(const TChessboard& node) {
    return node.m_pSearchData && node.m_pSearchData->m_nQuickerMateNesting != 0;
}

} // namespace

uint32_t GetEffectiveHeuristics(const TChessboard& node) {
    const TChessboard* n = &node;
    while (InQuickerMateLookup(*n) && n->m_pPrev && n->m_pPrev->m_pPrev) n = n->m_pPrev->m_pPrev;
    return n->m_nHeuristics;
}
