#include "search/defence/ordering/scoring_pawn_captures.h"

#include "search/defence/promotion_tests.h"

void ScoreWhitePawnCapture(TDefenceFrame& f, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    TChessboard& node = *f.m_pNode;
    const TChessboard& child = *reply.m_pChild;
    const int to = reply.m_chToRank * 8 + reply.m_chToFile;

    if (reply.m_chToRank == 6) {
        // The pawn was about to promote: only a promotion Black could not
        // have stopped makes its capture urgent.
        if (IsWhitePawnPromotionSecure(node, to)) {
            if (child.m_aPieceCounts[CNT_WQ] + child.m_aPieceCounts[CNT_WR] == 0)
                f.m_shFine = int16_t(f.m_shFine - 10);
            else if (node.m_aPieceCounts[CNT_WQ] == 0)
                f.m_shFine = int16_t(f.m_shFine - 6);
        }
    } else if (!(node.m_nFlags112 & 0x2)) {
        f.m_shFine = int16_t(f.m_shFine + 3);
    }

    if (facts.m_nWhiteOfficers != 0) return;
    // King and pawns only: a capture White cannot answer by taking back.
    if (!facts.m_bMinimalAnalysis && node.m_aPieceCounts[CNT_WP] != 1 &&
        CanWhiteTakeOnSquare(*reply.m_pChild, reply.m_chToFile, reply.m_chToRank))
        return;
    if (facts.m_chFreeWhitePawn != NO_SQUARE && reply.m_chToRank == facts.m_chFreeWhitePawnRank)
        f.m_shCoarse = int16_t(f.m_shCoarse - 1);
    else
        f.m_shFine = int16_t(f.m_shFine - 1);
}
