#include "search/probes/promotion_guard.h"

#include "chess/board/attacks.h"
#include "chess/queries/square_finders.h"

bool MoveKeepsPromotionGuard(TChessboard& node, int from, int to) {
    for (int pawn = 8; pawn < 16; ++pawn) {
        if (pawn == to || (node.m_aBoard[pawn] & ~BLOCKED_PAWN_MARK) != BP) continue;
        const int promotion = pawn - 8, pf = FileOf(promotion);
        if (node.m_aBoard[promotion] != EMPTY) continue;
        uint8_t guards[32];
        if (FindWhiteAttackersOfSquare(node, pf, 0, guards) != 1 || guards[0] != from) continue;
        bool held;
        {
            TMovedPiece moved(node, from, to, 0);
            held = FindWhiteAttackersOfSquare(node, pf, 0, guards) > 0 ||
                   IsAttackedByWhite(node, node.m_chBlackKingFile, node.m_chBlackKingRank);
        }
        if (!held) return false;
    }
    return true;
}
