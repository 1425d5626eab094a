// Two short terms that close the capture part of the ordering of Black's
// replies, and the promotion stage that follows them:
//  - a capture that, in a long problem, leaves the black king on the edge
//    with room to run while White cannot take the capturing piece back;
//  - a black piece that steps next to its own king from farther away;
//  - a promotion, weighed by the new piece, by whether White wins it at once
//    and by the special heuristics that guard promoted pieces; a checking
//    promotion against a white king with few flights is probed for a quick
//    White mate, and a failed probe is a decisive reply;
//  - the gate of the king-move stage: black king replies are counted.
#pragma once
#include "chess/board/attacks.h"
#include "chess/board/board.h"
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/node_analysis.h"
#include "search/defence/ordering/reply_head.h"
#include "search/defence/ordering/sort_defence_moves.h"

// The edge-king flights term of a capture in a long problem (node flag 0x2,
// no m_bLightAnalysis, frame.m_nCaptureValue > 0): coarse -3 when the king,
// on the edge before and after, keeps three flights and White cannot take
// the capturing piece back.
void ScoreEdgeKingFlightsAfterCapture(TDefenceFrame& frame, const TDefenceNodeFacts& facts,
                                      const TDefenceReplyInfo& reply);

// Edge-king flights (captures only, see above) and adjacency (every reply but
// a king move that steps next to its own king from farther away): fine +1.
// Inline: asked of every reply, it mostly needs two distances.
inline void ScoreEdgeFlightsAndAdjacency(TDefenceFrame& frame, const TDefenceNodeFacts& facts,
                                         const TDefenceReplyInfo& reply) {
    const TChessboard& node = *frame.m_pNode;
    if (frame.m_nCaptureValue > 0 && !facts.m_bLightAnalysis && (node.m_nFlags112 & 0x2))
        ScoreEdgeKingFlightsAfterCapture(frame, facts, reply);
    if (reply.m_chMovedPiece != BK) {
        // Next to the king is inside its zone, farther is outside: two bits
        // of the zone's mask rather than two distances.
        const uint64_t zone = board_geometry::kStepMasks.kingZone[node.BlackKingSquare()];
        AddFine(frame, int((zone >> (reply.m_Move.to & 63)) & ~(zone >> (reply.m_Move.from & 63)) & 1));
    }
}

// The promotion terms of a promoting reply (nothing for any other reply).
// The small shape makes no loss test. The checking-promotion probe runs in
// the FindMate and BestDefence kinds below relaxation stage 2: FindMate ends
// the call (EndCall, frame.m_nResult = -r); BestDefence reports the reply
// (heuristics word 0) and goes on; the ForcedMate kind makes no probe.
template <EDefenceKind Kind, bool bSmall>
EReplyStep RunPromotionStage(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);

// The king-move gate: a black king reply is counted (frame.m_nKingReplies).
// True when the king-move stage follows (a king reply whose king stage has
// not run yet, frame.m_bKingStageDone clear).
inline bool PassKingMoveGate(TDefenceFrame& frame, const TDefenceReplyInfo& reply) {
    if (reply.m_chMovedPiece != BK) return false;
    ++frame.m_nKingReplies;
    return !frame.m_bKingStageDone;
}

extern template EReplyStep RunPromotionStage<EDefenceKind::FindMate, false>(TDefenceFrame&, const TDefenceNodeFacts&,
                                                                           const TDefenceReplyInfo&);
extern template EReplyStep RunPromotionStage<EDefenceKind::FindMate, true>(TDefenceFrame&, const TDefenceNodeFacts&,
                                                                          const TDefenceReplyInfo&);
extern template EReplyStep RunPromotionStage<EDefenceKind::BestDefence, false>(TDefenceFrame&,
                                                                              const TDefenceNodeFacts&,
                                                                              const TDefenceReplyInfo&);
extern template EReplyStep RunPromotionStage<EDefenceKind::BestDefence, true>(TDefenceFrame&, const TDefenceNodeFacts&,
                                                                             const TDefenceReplyInfo&);
extern template EReplyStep RunPromotionStage<EDefenceKind::ForcedMate, false>(TDefenceFrame&, const TDefenceNodeFacts&,
                                                                             const TDefenceReplyInfo&);
extern template EReplyStep RunPromotionStage<EDefenceKind::ForcedMate, true>(TDefenceFrame&, const TDefenceNodeFacts&,
                                                                            const TDefenceReplyInfo&);
