#include "chess/kernel_interim.h"

#include <cstring>
#include <vector>

#include "chess/board.h"
#include "problems/problem.h"
#include "solver/search_data.h"

uint8_t MakeWhiteMove(TChessboard* child, const TMove& move) {
    uint8_t moved = child->m_aBoard[move.from];
    uint8_t captured = child->m_aBoard[move.to];
    if (captured) {
        child->m_aBoard[move.to] = 0;
        RemoveFromCounts(*child, move.to, captured);
    }
    child->m_aBoard[move.from] = 0;
    if (!(moved & KING)) RemoveFromCounts(*child, move.from, moved);
    uint8_t placed = moved;
    if (moved == WP && move.to >= 56) placed = uint8_t(WHITE | (move.Kind() ? move.Kind() : uint8_t(QUEEN)));
    PutPiece(*child, move.to, placed);
    child->m_LastMove = move;
    child->m_LastMove.score = 0;
    --child->m_nPlies;
    return 1;
}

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
