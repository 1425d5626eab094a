#include "solver/root/white_move_screening.h"

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "search/findmate/cut_rules.h"

uint32_t ScreenWhiteMoveByHeuristics(TChessboard* node, TChessboard* child) {
    const uint32_t reason = findmate::ApplyCutRules(*node, *child);
    if (reason) node->m_pSearchData->m_nCutReason = int32_t(reason);
    return reason;
}
