#include "search/defence/ordering/scoring_material_needs_interim.h"

#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_white.h"

// interim: every mode from 0 to 9 answers with White's legal moves.
uint8_t DispatchForcedMateCandidates(TChessboard& node, TMove* moves, uint8_t /*flag*/) {
    if (node.m_pSearchData && node.m_pSearchData->m_nFFMMode > 9) return 0;
    const uint8_t n = GenerateAllWhiteMoves(node, moves);
    return FilterLegalWhiteMoves(node, moves, n);
}
