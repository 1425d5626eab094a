#include "search/defence/ordering/node_analysis_needs_interim.h"

// interim: the mate-search core's finder of the first white officer is not in the code yet.
uint8_t FindFirstWhiteFigure(const TChessboard& node) {
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (IsWhitePiece(code) && (code & KIND_MASK) >= BISHOP) return uint8_t(s);
    }
    return NO_SQUARE;
}
