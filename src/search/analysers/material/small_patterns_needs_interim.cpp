#include "search/analysers/material/small_patterns_needs_interim.h"

bool CanWhiteWinBlackRook(TChessboard&, int) { return false; }

TMove GetRookWinFirstMove(const TChessboard&) { return TMove{0, 0, 0, 0}; }

bool IsPawnPathFreeWithout(TChessboard& node, int a, int b) {
    if (unsigned(a) > 63) return false;
    const bool lift = unsigned(b) < 64 && node.m_aBoard[b] != EMPTY && !(node.m_aBoard[b] & KING);
    uint8_t code = 0;
    if (lift) {
        code = node.m_aBoard[b];
        node.m_aBoard[b] = EMPTY;
        RemoveFromCounts(node, b, code);
    }
    bool free = true;
    const int f = FileOf(a);
    for (int r = RankOf(a) + 1; r <= 6 && free; ++r) {
        const uint8_t here = node.m_aBoard[r * 8 + f] & ~BLOCKED_PAWN_MARK;
        if (here == WP || here == BP) free = false;
        for (int side = -1; side <= 1 && free; side += 2)
            if (OnBoard(f + side, r) && (node.m_aBoard[r * 8 + f + side] & ~BLOCKED_PAWN_MARK) == BP) free = false;
    }
    if (lift) PutPiece(node, b, code);
    return free;
}
