#include "search/defence/ordering_tests_needs_interim.h"

#include "search/defence/promotion_tests.h"

uint8_t GetWhiteCaptureThreatValue(TChessboard& node) {
    uint8_t best = 0;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code) || code == BK || (code & KIND_MASK) == PAWN) continue;
        if (PieceValue(code) > best && IsBlackPieceCapturable(node, FileOf(s), RankOf(s)))
            best = PieceValue(code);
    }
    return best;
}
