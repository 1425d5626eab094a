#include "search/ordering/general/general_scorer_hints.h"

#include "problems/window_moves.h"
#include "problems/problem.h"

int MatchSortIndication(const TChessboard& node, const TSortIndicationMap& map, int16_t moveNumber,
                        const TMove& move, const TChessboard* child) {
    if (move.from > 63 || move.to > 63) return 0;
    const uint8_t piece = node.m_aBoard[move.from];
    const bool capture = node.m_aBoard[move.to] != EMPTY;
    const uint8_t check = child ? CheckKindOf(child->m_chBlackCheck) : 0;
    for (int16_t number : {moveNumber, int16_t(0)}) {
        const std::vector<TSortIndication>* indications = FindSortIndicationsOfMove(map, number);
        if (!indications) continue;
        for (const TSortIndication& h : *indications) {
            if (!MatchesSortIndication(h, move, piece, capture, check)) continue;
            if (h.fromText && child && !FindByShortKey(map, moveNumber, child)) continue;
            return h.worst ? -1 : 1;
        }
        if (number == 0) break;
    }
    return 0;
}

bool MatchesPreferredMove(const TChessboard& node, const TMove& move) {
    const TChessProblem* problem = node.m_pProblem;
    const TPreferredMoves* preferred = problem ? problem->m_pPreferredMoves.get() : nullptr;
    if (!preferred || move.from > 63) return false;
    const int8_t kingSquare = preferred->m_chPreferredMoveSquare;
    return preferred->m_aPreferredMoveTable1[move.from] == node.m_aBoard[move.from] &&
           preferred->m_aPreferredMoveTable2[move.from] == move.to &&
           (kingSquare < 0 || kingSquare == node.BlackKingSquare());
}
