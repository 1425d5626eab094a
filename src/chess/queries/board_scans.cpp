#include "chess/queries/board_scans.h"

uint8_t FindLastWhitePawnSquare(const TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_WP]) return NO_SQUARE;
    for (int s = 63; s >= 0; --s)
        if (node.m_aBoard[s] == WP) return uint8_t(s);
    return NO_SQUARE;
}
