#include "search/findmate/analysed_positions.h"

#include <mutex>

#include "problems/problem.h"

bool LookupAnalysedPosition(TChessProblem* problem, const TChessboard* node, uint32_t heuristics,
                            uint32_t key, bool counting) {
    uint64_t nodes = 0;
    {
        TAnalysedPositionsRecord* record = problem->m_pAnalysedPositions.load(std::memory_order_acquire);
        if (!record) return false; // none recorded yet
        std::scoped_lock lock(record->m_csPositions);
        const auto inner = record->m_mapPositions.find((uint64_t(key) << 32) | heuristics);
        if (inner == record->m_mapPositions.end()) return false;
        const auto found = inner->second.find(BoardImage(node->m_aBoard));
        if (found == inner->second.end()) return false;
        nodes = found->second;
    }
    problem->m_nNodes.fetch_add(nodes, std::memory_order_relaxed);
    if (counting) problem->m_nNodes2.fetch_add(nodes, std::memory_order_relaxed);
    return true;
}
