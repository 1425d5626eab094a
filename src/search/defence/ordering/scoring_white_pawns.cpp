#include "search/defence/ordering/scoring_white_pawns.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/queries/covering_finders.h"
#include "search/defence/promotion_tests.h"

void ScoreFreeWhitePawnStage(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    const TChessboard& node = *frame.m_pNode;
    if (!(node.m_nFlags112 & 0x8) || facts.m_chFreeWhitePawn > 63) return;
    TChessboard& child = *reply.m_pChild;
    const int pawn = facts.m_chFreeWhitePawn, pf = FileOf(pawn), pr = RankOf(pawn);
    // A free pawn stands below the last rank; the square in front of it must exist.
    if (pr > 6) return;
    const int stop = pawn + 8;
    const int from = SquareOf(reply.m_chFromFile, reply.m_chFromRank);
    const int to = SquareOf(reply.m_chToFile, reply.m_chToRank);

    if (child.m_aBoard[pawn] != WP) {
        // The reply took it: White's last pawn, or one on the seventh rank
        // unless it was taken from its promotion square where White retakes.
        if (node.m_aPieceCounts[CNT_WP] == 1)
            frame.m_shCoarse = int16_t(frame.m_shCoarse - 10);
        else if (pr == 6 && !(from == stop && IsAttackedByWhite(child, pf, 6)))
            frame.m_shCoarse = int16_t(frame.m_shCoarse - 5);
        return;
    }

    // The black king or a knight coming nearer to the square in front.
    int gain = 0;
    if (reply.m_chMovedPiece == BK || reply.m_chMovedPiece == BN)
        gain = KingDistance(to, stop) - KingDistance(from, stop);
    // Black's control of the pawn and of the square in front of it, the
    // latter asked with the pawn lifted (a piece behind it counts).
    const int onPawn = IsSquareAttackedByBlack(child, pf, pr) ? 1 : 0;
    const int onStop = IsSquareAttackedByBlackWithout(child, pf, pr + 1, pawn) ? 1 : 0;
    const int8_t g = int8_t(gain + 4 * (int(facts.m_bFreeWhitePawnAttacked) - onPawn) +
                            8 * (int(facts.m_bFreeWhitePawnStopAttacked) - onStop));
    if (g >= 0) {
        frame.m_shFine = int16_t(frame.m_shFine + g);
        return;
    }
    // A gain counts only when the moved piece is safe on its square: no white
    // attacker, or only the white king next to it with the square covered.
    const int n = CountWhiteAttackersOfSquare(child, reply.m_chToFile, reply.m_chToRank, 2);
    bool safe = n == 0;
    if (n == 1 && KingDistance(node.WhiteKingSquare(), to) == 1) {
        uint8_t cover;
        safe = FindBlackPieceCoveringSquare(child, reply.m_chToFile, reply.m_chToRank, cover) != 0;
    }
    if (safe) frame.m_shFine = int16_t(frame.m_shFine + g);
}

void ScoreLostPromotionStage(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    if (!facts.m_bWhitePawnPromotes) return;
    TChessboard& child = *reply.m_pChild;
    if (HasSecureWhitePromotion(child)) return;
    const TChessboard& node = *frame.m_pNode;
    const int officers = facts.m_nWhiteOfficers;
    int k = frame.m_shCoarse - 4;
    if ((node.m_nFlags112 & 0x2) || officers < 2) k -= 2;
    if (node.m_nPlies >= 19) frame.m_shFine = int16_t(frame.m_shFine - 2);
    if (node.m_nHeuristics & (SH_DONTLETPROMOTEDQUEENMOVE | SH_DONTLETPROMOTEDFIGUREMOVE)) {
        k -= 1;
        if (officers < 3) k -= 2;
    }
    if (node.m_nHeuristics & SH_SAVEQUEENROOK) k -= 7;
    k -= 1;
    if (child.m_aPieceCounts[CNT_WQ] == 0) k -= 1;
    frame.m_shCoarse = int16_t(k);
}
