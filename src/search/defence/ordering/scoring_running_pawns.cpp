#include "search/defence/ordering/scoring_running_pawns.h"

#include "chess/predicates/captures/captures.h"
#include "search/defence/promotion_tests.h"

void ScoreRunningPawnsStage(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    const TChessboard& node = *frame.m_pNode;
    TChessboard& child = *reply.m_pChild;
    const SquareList23& running = facts.m_aRunningBlackPawns;
    // A pawn marked as blocked still moves as a pawn (it may take).
    const bool pawnMoves = uint8_t(reply.m_chMovedPiece & ~BLOCKED_PAWN_MARK) == BP;
    const int from = SquareOf(reply.m_chFromFile, reply.m_chFromRank);
    const int to = SquareOf(reply.m_chToFile, reply.m_chToRank);
    int fine = frame.m_shFine;

    if (running.Count() > 0 && facts.m_bRaceClassified) {
        for (int i = 0; i < running.Count(); ++i) {
            int q = running[i];
            if (q > 63) continue;
            if (q == from) {
                if (to < 8) continue; // a promotion: the pawn has arrived
                q = to;
            }
            // How surely White wins the pawn after the reply: 2 with the
            // capture confirmed, 1 unconfirmed (0 with light white material).
            int j = 0;
            if (CanWhiteTakeOnSquare(child, FileOf(q), RankOf(q))) {
                if (CanWhiteCaptureOn(child, FileOf(q), RankOf(q)))
                    j = 2;
                else
                    j = facts.m_bLightWhiteMaterial ? 0 : 1;
            }
            fine += 2 * (j - facts.m_aRunningPawnFlags[i]);
            // A piece that blocks the pawn's next square holds it back.
            if (!pawnMoves && q >= 8) {
                if (node.m_aBoard[q - 8] == EMPTY) fine += 2;
                if (child.m_aBoard[q - 8] == EMPTY) fine -= 2;
            }
        }
    }
    if (!pawnMoves && to + 8 < 64 && running.Contains(uint8_t(to + 8))) fine += 1;
    frame.m_shFine = int16_t(fine);
}
