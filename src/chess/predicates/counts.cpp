#include "chess/predicates/counts.h"

uint8_t CountBlackPawnsNearBlackKing(const TChessboard& b) {
    uint8_t n = 0;
    for (int r = b.m_chBlackKingRank - 2; r <= b.m_chBlackKingRank + 2; ++r)
        for (int f = b.m_chBlackKingFile - 2; f <= b.m_chBlackKingFile + 2; ++f)
            if (OnBoard(f, r) && (b.m_aBoard[r * 8 + f] & ~BLOCKED_PAWN_MARK) == BP) ++n;
    return n;
}
