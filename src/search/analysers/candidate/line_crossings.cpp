#include "search/analysers/candidate/line_crossings.h"

bool IsCrossingOfBlackLines(const TChessboard& node, const TMove& move) {
    const int to = move.to;
    if (IsBlackPiece(node.m_aBoard[to])) return false;
    int lines = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            if (!df && !dr) continue;
            const uint8_t mask = (df && dr) ? 0x84 : 0x88;
            int f = FileOf(to) + df, r = RankOf(to) + dr;
            while (OnBoard(f, r)) {
                const int s = r * 8 + f;
                const uint8_t code = node.m_aBoard[s];
                // The moving piece leaves its square, which no longer blocks a line.
                if (code && s != move.from) {
                    if ((code & mask) == mask) ++lines;
                    break;
                }
                f += df, r += dr;
            }
        }
    return lines >= 2;
}
