#include "search/findmate/known_mate.h"

#include "chess/board/board.h"
#include "chess/board/castling.h"
#include "chess/board/search_data.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "problems/problem.h"
#include "registers/temporary_register.h"
#include "search/findmate/level_support.h"

uint8_t ProbeKnownMateInRegister(TChessboard* node, bool anyRoot) {
    const TSearchData& sd = *node->m_pSearchData;
    const bool extraMoves = sd.m_nQuickerMateNesting != 0 && sd.m_shAdditionalMoves > 0;
    if (!anyRoot && node->m_nRootPlies <= 9) return KNOWN_UNKNOWN;
    if (node->m_nPlies < 3 && !extraMoves) return KNOWN_UNKNOWN;
    if (!IsPositionDeterminedByBoard(*node)) return KNOWN_UNKNOWN;
    TMateCounts counts{};
    bool found;
    {
        TOneColourMarker marker(*node);
        found = node->m_pProblem->m_TempRegister.GetCounts(node->m_aBoard, counts);
    }
    if (!found) return KNOWN_UNKNOWN;
    const uint16_t p = node->m_nPlies;
    if (counts.m_nMate != 0 && p >= counts.m_nMate) return KNOWN_MATE;
    if (counts.m_nNoMate != 0 && p <= counts.m_nNoMate) return KNOWN_NO_MATE;
    return KNOWN_UNKNOWN;
}

uint8_t ProbeKnownMate(TChessboard* node, uint16_t budget) {
    const uint8_t known = ProbeKnownMateInRegister(node);
    if (known != KNOWN_UNKNOWN) return known;
    if (budget < 6) return KNOWN_UNKNOWN;
    return FindMateWithinThreePlies(*node) ? KNOWN_MATE : KNOWN_UNKNOWN;
}
