#include "search/seasnake/generator/route_stage_needs_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/movegen_white.h"
#include "search/seasnake/generator/king_route_stage.h"

uint8_t GenerateWhiteMovesOntoSquare(const TChessboard& node, TMove* out, int square) {
    if (unsigned(square) >= 64) return 0;
    uint8_t n = 0;
    TMove list[32];
    for (int s = 0; s < 64; ++s) {
        if (!IsWhitePiece(node.m_aBoard[s])) continue;
        const uint8_t k = GenerateWhitePieceMoves(node, s, list);
        for (int i = 0; i < k; ++i)
            if (list[i].to == square) out[n++] = list[i];
    }
    return n;
}

uint8_t FindRouteNextSquare(TChessboard& node, const TPositionCacheEntry* record, uint8_t, uint8_t& pushFlag,
                            uint8_t& nextSquare) {
    pushFlag = 0;
    nextSquare = record ? record->m_aNextStep[node.WhiteKingSquare()] : NO_SQUARE;
    return 0;
}
