#include "search/defence/defence_ordering_interim.h"
#include "search/heuristics/position_test.h"

#include "chess/movegen/make_move.h"
#include "search/findmate/level_support.h"

template <bool LogMoves> int SortDefenceMoves(TChessboard* node, int count, TMove* moves) {
    TSearchData& sd = *node->m_pSearchData;
    // The outermost ordering's node, which the register probes of the replies read.
    TChessboard* const outerNode = sd.m_pDefenceOrderingNode;
    if (sd.m_bInDefenceOrdering == 0) sd.m_pDefenceOrderingNode = node;
    findmate::TNestingGuard nesting(sd.m_bInDefenceOrdering);
    struct TRestoreNode {
        TSearchData& sd;
        TChessboard* node;
        ~TRestoreNode() { sd.m_pDefenceOrderingNode = node; }
    } restore{sd, outerNode};
    TChessboard* child = NextStackRecord(*node);
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        *child = *node;
        child->m_pPrev = node;
        TMove reply = moves[i];
        int8_t r = MakeBlackMove(*child, reply, 0);
        if (r == 0) continue;
        if (r < 0) {
            moves[0] = moves[i];
            return 1;
        }
        // The special-heuristics test of the position after the reply: a cut or
        // a proof ends the whole node with minus the verdict. An undecided
        // verdict would only lower the reply's score, and nothing is scored yet.
        if (node->m_nRelaxStage < 2) {
            const int8_t verdict = int8_t(TestSpecialHeuristics<LogMoves>(*child, &moves[i]));
            if (verdict > 0) return -verdict;
        }
        moves[kept++] = moves[i];
    }
    return kept;
}

template int SortDefenceMoves<false>(TChessboard*, int, TMove*);
template int SortDefenceMoves<true>(TChessboard*, int, TMove*);
