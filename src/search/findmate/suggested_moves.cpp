#include "search/findmate/suggested_moves.h"

#include "search/heuristics/kings/zugzwang_triangle.h"

namespace {

bool SameMove(const TMove& a, const TMove& b) {
    return a.from == b.from && a.to == b.to && (a.promo & 0x1F) == (b.promo & 0x1F);
}

} // namespace

void PutSuggestedMovesFirst(TChessboard* node, int count, TMove* moves) {
    TMove suggested[2];
    const int n = GetSuggestedQueenMoves(*node, suggested);
    for (int i = 1; i < count; ++i) {
        for (int k = 0; k < n; ++k) {
            if (!SameMove(moves[i], suggested[k])) continue;
            const TMove found = moves[i];
            for (int j = i; j > 0; --j)
                moves[j] = moves[j - 1];
            moves[0] = found;
        }
    }
}
