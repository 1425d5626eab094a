#include "chess/board/nullmove.h"

#include "chess/board/search_data.h"

namespace {

void RecordPass(TChessboard& node, int kingSquare) {
    node.m_LastMove.from = node.m_LastMove.to = uint8_t(kingSquare);
    node.m_LastMove.promo = 0;
    --node.m_nPlies;
    // A node with no ply left has no word to clear (callers never pass one).
    if (node.m_pSearchData && node.m_nPlies < kStackRecords) node.m_pSearchData->m_aDepthMark[node.m_nPlies] = 0;
}

const TChessboard& ParentOf(const TChessboard& node) { return node.m_pPrev ? *node.m_pPrev : node; }

} // namespace

uint8_t MakeWhiteNullMove(TChessboard& node) {
    RecordPass(node, node.WhiteKingSquare());
    node.m_chBlackCheck = ParentOf(node).m_chBlackCheck;
    return 1;
}

uint8_t MakeBlackNullMove(TChessboard& node) {
    const TChessboard& parent = ParentOf(node);
    if (parent.m_chBlackCheck != -1) return 0;
    RecordPass(node, node.BlackKingSquare());
    node.m_chWhiteCheck = parent.m_chWhiteCheck;
    return 1;
}
