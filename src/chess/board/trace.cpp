#include "chess/board/trace.h"

namespace {

// A chain below the root is never longer than a node stack.
constexpr int kMaxChain = 601;

// Follows the piece on `square` down the chain of moves below the root,
// leaving out the first `skip` moves after the root.
uint8_t TraceForward(const TChessboard& node, int square, int skip) {
    const TChessboard* chain[kMaxChain];
    int length = 0;
    for (const TChessboard* n = &node; n->m_pPrev && length < kMaxChain; n = n->m_pPrev)
        chain[length++] = n;
    int s = square;
    for (int k = length - 1 - skip; k >= 0; --k) {
        const TMove& m = chain[k]->m_LastMove;
        if (m.from == s)
            s = m.to;
        else if (m.to == s)
            return NO_SQUARE;
    }
    return uint8_t(s);
}

} // namespace

uint8_t TraceRootPieceSquare(const TChessboard& node, int square) {
    return TraceForward(node, square, 0);
}

uint8_t TraceSquareAfterFirstMove(const TChessboard& node, int square) {
    return TraceForward(node, square, 1);
}

uint8_t TraceSquareBackThroughMoves(const TChessboard& node, int square) {
    int s = square;
    for (const TChessboard* n = &node; n->m_pPrev; n = n->m_pPrev)
        if (n->m_LastMove.to == s) s = n->m_LastMove.from;
    return uint8_t(s);
}
