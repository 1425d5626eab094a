#include "chess/predicates/mobility/figure_list.h"

#include <cstring>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mobility/unblock_figures.h"

void SetDontLetFigureUnblock(TChessboard& node, uint8_t count, const uint8_t* squares) {
    if (node.m_nRelaxStage >= 2) return;
    TSearchData& sd = *node.m_pSearchData;
    if (count > 8) count = 8; // the list has eight places
    node.m_nHeuristics |= SH_DONTLETFIGUREUNBLOCK;
    sd.m_nUnblockFigures = count;
    std::memcpy(sd.m_aUnblockSquares, squares, count);
    SetDontLetFigureUnblockSquares(&node);
}

void KeepOnlyFigureOn(TChessboard& node, uint8_t square) {
    TSearchData& sd = *node.m_pSearchData;
    uint8_t* current = node.m_aFigureSquares;
    int kept = 0;
    const int count = sd.m_nUnblockFigures > 8 ? 8 : sd.m_nUnblockFigures;
    for (int j = 0; j < count; ++j) {
        if (current[j] != square) continue;
        sd.m_aUnblockSquares[kept] = sd.m_aUnblockSquares[j];
        sd.m_aUnblockOrigins[kept] = sd.m_aUnblockOrigins[j];
        current[kept] = current[j];
        ++kept;
    }
    sd.m_nUnblockFigures = uint8_t(kept);
    for (int j = kept; j < 8; ++j)
        sd.m_aUnblockSquares[j] = sd.m_aUnblockOrigins[j] = current[j] = 0xFF;
}

bool IsNextToListedFigure(const TChessboard& node, int square) {
    if (!(node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK)) return false;
    const int count = node.m_pSearchData->m_nUnblockFigures;
    for (int j = 0; j < count && j < 8; ++j) {
        const uint8_t s = node.m_aFigureSquares[j];
        if (s != 0xFF && KingDistance(s, square) <= 1) return true;
    }
    return false;
}
