#include "chess/queries/board_scans.h"

uint8_t FindWhiteDiagonalSliderOnRay(const TChessboard& node, int file, int rank, int fileStep,
                                     int rankStep) {
    for (int f = file + fileStep, r = rank + rankStep; OnBoard(f, r); f += fileStep, r += rankStep) {
        const uint8_t code = node.At(f, r);
        if (code) return IsWhiteBishopOrQueen(code) ? uint8_t(SquareOf(f, r)) : NO_SQUARE;
        if (fileStep == 0 && rankStep == 0) break;
    }
    return NO_SQUARE;
}

uint8_t FindLastWhitePawnSquare(const TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_WP]) return NO_SQUARE;
    for (int s = 63; s >= 0; --s)
        if (node.m_aBoard[s] == WP) return uint8_t(s);
    return NO_SQUARE;
}
