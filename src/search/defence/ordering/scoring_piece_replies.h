// The piece stage of a reply, chosen by the moving piece: bishop and knight,
// rook and queen, or pawn (a blocked black pawn counts as a pawn). A king
// reply has no piece stage.
#pragma once
#include "chess/board/board.h"
#include "search/defence/ordering/scoring_heavy_replies.h"
#include "search/defence/ordering/scoring_minor_replies.h"
#include "search/defence/ordering/scoring_pawn_replies.h"

template <EDefenceKind Kind, bool bSmall>
inline void RunPieceReplyStage(TDefenceFrame& frame, const TDefenceNodeFacts& facts,
                               const TDefenceReplyInfo& reply) {
    switch (uint8_t(reply.m_chMovedPiece & ~BLOCKED_PAWN_MARK)) {
    case BB: ScoreBishopReply<Kind, bSmall>(frame, facts, reply); break;
    case BN: ScoreKnightReply<bSmall>(frame, facts, reply); break;
    case BR:
        ScoreRookReply<Kind, bSmall>(frame, facts, reply);
        break;
    case BQ: ScoreQueenReply<bSmall>(frame, facts, reply); break;
    case BP: ScorePawnReply<bSmall>(frame, facts, reply); break;
    default: break;
    }
}
