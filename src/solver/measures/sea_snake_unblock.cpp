#include "solver/measures/sea_snake_unblock.h"

#include "chess/board/heuristic_bits.h"

void RemoveSeaSnakeUnblockFigures(TChessboard& node, const SeaSnakeRecord* seaSnake) {
    if (!(node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK)) return;
    TSearchData* sd = node.m_pSearchData;
    if (!sd) return; // the list lives in the search data
    if (!seaSnake) {
        if (!(node.m_nHeuristics & SH_SEASNAKE)) return;
        seaSnake = &sd->m_SeaSnake;
    }
    const uint8_t first = seaSnake->m_chPendulumSquare2, second = seaSnake->m_chPendulumSquare1;
    // The arrays hold eight entries; a larger count is never trusted.
    int count = sd->m_nUnblockFigures < 8 ? sd->m_nUnblockFigures : 8;
    for (int i = 0; i < count;) {
        const uint8_t square = node.m_aFigureSquares[i];
        if (square == NO_SQUARE || (square != first && square != second)) {
            ++i;
            continue;
        }
        for (int k = i; k + 1 < count; ++k) {
            node.m_aFigureSquares[k] = node.m_aFigureSquares[k + 1];
            sd->m_aUnblockSquares[k] = sd->m_aUnblockSquares[k + 1];
            sd->m_aUnblockOrigins[k] = sd->m_aUnblockOrigins[k + 1];
        }
        --count;
        node.m_aFigureSquares[count] = sd->m_aUnblockSquares[count] = sd->m_aUnblockOrigins[count] = NO_SQUARE;
    }
    sd->m_nUnblockFigures = uint8_t(count);
    if (count == 0) node.m_nHeuristics &= ~uint32_t(SH_DONTLETFIGUREUNBLOCK);
}
