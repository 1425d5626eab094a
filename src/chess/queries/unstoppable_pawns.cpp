#include "chess/queries/unstoppable_pawns.h"

#include "chess/board/attacks.h"

bool IsWhitePawnUnstoppable(const TChessboard& node, int square) {
    const int f = FileOf(square), r = RankOf(square);
    if (KingDistance(node.BlackKingSquare(), square) <= 2 && node.m_chBlackKingRank > r - 2) return false;
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] == 0) return true;
    if (IsSquareAttackedByBlack2(node, f, 7) || IsSquareAttackedByBlack2(node, f, 6)) return false;
    return true;
}

bool HasUnstoppableWhitePawn(const TChessboard& node) {
    for (int s = 48; s < 64; ++s)
        if (node.m_aBoard[s] == WP && IsWhitePawnUnstoppable(node, s)) return true;
    return false;
}
