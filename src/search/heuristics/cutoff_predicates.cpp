#include "search/heuristics/cutoff_predicates.h"

#include "chess/board/attacks.h"

bool AreWhitePawnsIrrelevant(const TChessboard& b) {
    using board_geometry::Abs;
    int w = (b.m_nPlies + 1) / 2;
    int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    for (int s = 8; s < 64; ++s) {
        if (b.m_aBoard[s] != WP) continue;
        int f = s & 7, r = s >> 3;
        if (r == 1 ? w >= 5 : w >= 7 - r) return false;
        if (Abs(kf - f) > w + 1) continue;
        if (kr > r) {
            int d = Abs(kr - r) - 1;
            if (r == 1 && d != 0) --d;
            if (w >= d) return false;
        } else if (b.m_nPlies == 1 || r - kr + 3 <= w) {
            return false;
        }
    }
    return true;
}
