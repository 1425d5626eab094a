#include "chess/board/trace.h"

namespace {

// A chain below the root is never longer than a node stack.
constexpr int kMaxChain = 601;

} // namespace

uint8_t TraceRootPieceSquare(const TChessboard& node, int square) {
    const TChessboard* chain[kMaxChain];
    int length = 0;
    for (const TChessboard* n = &node; n->m_pPrev && length < kMaxChain; n = n->m_pPrev) chain[length++] = n;
    int s = square;
    for (int k = length - 1; k >= 0; --k) {
        const TMove& m = chain[k]->m_LastMove;
        if (m.from == s) s = m.to;
        else if (m.to == s) return NO_SQUARE;
    }
    return uint8_t(s);
}
