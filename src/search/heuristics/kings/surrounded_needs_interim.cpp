#include "search/heuristics/kings/surrounded_needs_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"

bool CanBlackTakeOtherWhiteHeavyPiece(TChessboard& node, int square) {
    const uint8_t target = node.m_aPieceCounts[CNT_WQ] ? WQ : WR;
    const int bk = node.BlackKingSquare();
    for (int s = 0; s < 64; ++s) {
        if (s == square || node.m_aBoard[s] != target) continue;
        if (KingDistance(s, bk) == 1) {
            TRawSquareLift king(node, bk);
            if (!IsSquareAttackedByWhite(node, FileOf(s), RankOf(s))) return true;
        }
        uint8_t capturer;
        if (node.m_chWhiteCheck == -1 && FindBlackCapturer(node, FileOf(s), RankOf(s), capturer)) return true;
    }
    return false;
}
