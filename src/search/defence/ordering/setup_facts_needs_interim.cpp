#include "search/defence/ordering/setup_facts_needs_interim.h"

uint8_t FindFirstWhiteFigure(const TChessboard& node) {
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (IsWhitePiece(code) && (code & KIND_MASK) >= BISHOP) return uint8_t(s);
    }
    return NO_SQUARE;
}
