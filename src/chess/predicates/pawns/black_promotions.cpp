#include "chess/predicates/pawns/black_promotions.h"

#include <algorithm>

namespace {

constexpr int kPromotionGain = 8; // a queen (9) for the pawn (1)


} // namespace

uint8_t GetBlackPromotionThreat(const TChessboard& node) {
    const uint8_t* a = node.m_aBoard;
    int best = 0;
    for (int s = 8; s < 16; ++s) {
        if (!IsBlackPawnCode(a[s])) continue;
        int f = s & 7;
        if (!a[s - 8]) best = std::max(best, kPromotionGain);
        for (int side = -1; side <= 1; side += 2) {
            int t = s - 8 + side;
            if (unsigned(f + side) < 8 && IsWhitePiece(a[t]) && a[t] != WK)
                best = std::max(best, kPromotionGain + int(PieceValue(a[t])));
        }
    }
    return uint8_t(best);
}
