#include "solver/heuristics_choice/root_counts.h"

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"

bool HasFarSingleQueenSquare(const TChessboard& node, uint32_t packed) {
    const int king = node.BlackKingSquare();
    for (int i = 0; i < 4; ++i) {
        const uint8_t square = uint8_t(packed >> (8 * i));
        if (square < 64 && KingDistance(square, king) > 2) return true;
    }
    return false;
}

uint8_t CountListedBlackPawns(const TChessboard& node) {
    const TSearchData* sd = node.m_pSearchData;
    if (!sd) return 0;
    uint8_t count = 0;
    for (int i = 0; i < sd->m_nUnblockFigures && i < 8; ++i) {
        const uint8_t s = sd->m_aUnblockSquares[i];
        if (s < 64 && IsBlackPawnCode(node.m_aBoard[s])) ++count;
    }
    return count;
}
