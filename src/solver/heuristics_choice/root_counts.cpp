#include "solver/heuristics_choice/root_counts.h"

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"

uint8_t CountBlackOfficersOutsideList(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const uint8_t officers = uint8_t(n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN]);
    return uint8_t(officers - (node.m_pSearchData ? node.m_pSearchData->m_nBlackOfficersRef : 0));
}
