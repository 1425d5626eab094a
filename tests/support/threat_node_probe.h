// Stands in for the window's threat search while it lives: records what the
// search was handed by a White move played on the board (the node's
// heuristics, its sub-problem key and the key recomputed from the node) and
// finds nothing.
#pragma once
#include <cstdint>
#include <vector>

#include "app/shell/editing/board_commands.h"
#include "chess/board/board.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"

class ThreatNodeProbe {
  public:
    struct TSeen {
        uint32_t m_nHeuristics = 1, m_nKey = 1, m_nKeyOfNode = 0;
    };
    ThreatNodeProbe() : m_pfnOld(shell::SetThreatFinder(&See)) { Seen() = TSeen{}; }
    ~ThreatNodeProbe() { shell::SetThreatFinder(m_pfnOld); }
    ThreatNodeProbe(const ThreatNodeProbe&) = delete;
    ThreatNodeProbe& operator=(const ThreatNodeProbe&) = delete;

    static TSeen& Seen() {
        static TSeen seen;
        return seen;
    }

  private:
    static bool See(TChessboard& node, int, std::vector<shell::TThreatGroup>&) {
        Seen() = TSeen{node.m_nHeuristics, node.m_nSubproblemKey, GetSubproblemKey(node)};
        return false;
    }
    shell::TThreatFinder m_pfnOld;
};
