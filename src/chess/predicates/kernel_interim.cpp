#include "chess/predicates/kernel_interim.h"

#include <cstring>
#include <vector>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "problems/problem.h"

void SetDontLetFigureUnblockSquares(TChessboard* node) {
    const TSearchData* sd = node->m_pSearchData;
    std::memset(node->m_aFigureSquares, 0xFF, sizeof node->m_aFigureSquares);
    if (!sd) return;
    int n = sd->m_nUnblockFigures < 8 ? sd->m_nUnblockFigures : 8;
    for (int i = 0; i < n; ++i)
        node->m_aFigureSquares[i] = sd->m_aUnblockSquares[i];
}

TKingRouteRecord* FindKingRouteTimed(int form, TChessboard* node, TKingRouteRecord* out,
                                     SeaSnakeRecord* route, uint8_t* flag, KingRouteOutputMap* outputMap) {
    std::memset(out->m_aSquareMap, 0xFF, sizeof out->m_aSquareMap);
    if (route) route->m_chTurnBackSquare = 255;
    return out;
}
