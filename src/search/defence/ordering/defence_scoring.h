// The scoring stages of a reply, run by the ordering after the reply's early
// verdicts and before its score is composed. They add to the frame's coarse
// and fine accumulators, may settle the reply's score byte themselves
// (NextReply) or end the call (EndCall with the frame's result).
//
// The stages run in this order: the first terms (moved-piece safety, the
// promoting black pawn, the escape of a piece that stood en prise; large
// shapes only), then the checking reply and the heuristic-word terms, the
// king-zone and line terms, the captures, the edge flights, the promotion
// stage (which may end the call), the king-move stage of a king reply, the
// running black pawns, the piece stage of the moved piece, the attack on the
// white queen, the free and lost white pawns, the king edge and, in the large
// shapes, the material and closing terms.
#pragma once
#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"
#include "chess/notation/move.h"
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/node_analysis.h"
#include "search/defence/ordering/reply_head.h"
#include "search/defence/ordering/scoring_captures.h"
#include "search/defence/ordering/scoring_checks.h"
#include "search/defence/ordering/scoring_heuristic_word.h"
#include "search/defence/ordering/scoring_king_moves.h"
#include "search/defence/ordering/scoring_king_zone.h"
#include "search/defence/ordering/scoring_material.h"
#include "search/defence/ordering/scoring_piece_replies.h"
#include "search/defence/ordering/scoring_promotion.h"
#include "search/defence/ordering/scoring_queen_attack.h"
#include "search/defence/ordering/scoring_running_pawns.h"
#include "search/defence/ordering/scoring_start.h"
#include "search/defence/ordering/scoring_white_pawns.h"
#include "search/defence/ordering/sort_defence_moves.h"

// `facts` are the node's facts of the call and the pass, `reply` the facts of
// the reply made on reply.m_pChild, `slot` its record in the list. Always in
// line in the reply loop: a gate more here must not push the stages out.
template <EDefenceKind Kind, bool bSmall>
[[gnu::always_inline]] inline EReplyStep
RunDefenceScoringStages(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply,
                        TMove& /*slot*/) {
    // Several stages have nothing to say for most replies; their own first
    // test is read here as well, so that a reply they pass over costs no call
    // (each stage still makes its test: the gate only saves the call).
    const TChessboard& child = *reply.m_pChild;
    if constexpr (!bSmall) RunScoringStart(frame, facts, reply);
    if (child.m_chWhiteCheck != -1 || (facts.m_bNoWhiteMaterialEdge && PinTermMayApply(child)))
        ScoreCheckingReply(frame, facts, reply);
    else
        frame.m_bDiscoveredCheck = 0;
    // The heuristic-word stage clears two marks for every reply; it has terms
    // only for a man on Black's first rank and under a few bits of the word.
    {
        constexpr uint32_t kWordTermBits = SH_DONTLETFIGUREUNBLOCK | SH_DONTLOSEANYFIGURES | SH_SEASNAKE |
                                           (Kind == EDefenceKind::ForcedMate ? SH_FINDFORCEDMATE : 0u);
        if (reply.m_Move.from < 8 || (frame.m_pNode->m_nHeuristics & kWordTermBits)) {
            ScoreHeuristicWordStage<Kind, bSmall>(frame, facts, reply);
        } else {
            frame.m_bKingStageDone = 0;
            frame.m_nUnblockScore = 0;
        }
    }
    if ((frame.m_pNode->m_nHeuristics & (SH_KEEPKINGWITHINEXTEDGE | SH_SWEEPINGWHITEROOK)) ||
        (facts.m_chMainDiagonalSquare < 64 && facts.m_chMainDiagonalSquare == reply.m_Move.from))
        ScoreKingZoneAndLineStage<bSmall>(frame, facts, reply);
    if (reply.m_chCapturedKind != 0)
        ScoreCaptureStage<bSmall>(frame, facts, reply);
    else
        frame.m_nCaptureValue = 0;
    ScoreEdgeFlightsAndAdjacency(frame, facts, reply);
    if (reply.m_Move.Kind() != PROMO_NONE &&
        RunPromotionStage<Kind, bSmall>(frame, facts, reply) == EReplyStep::EndCall)
        return EReplyStep::EndCall;
    if (PassKingMoveGate(frame, reply)) ScoreKingMoveStage<bSmall>(frame, facts, reply);
    if (facts.m_aRunningBlackPawns.Count() > 0) ScoreRunningPawnsStage(frame, facts, reply);
    RunPieceReplyStage<Kind, bSmall>(frame, facts, reply);
    if (QueenAttackStageApplies(*frame.m_pNode, child, reply)) ScoreQueenAttackStage<bSmall>(frame, facts, reply);
    if ((frame.m_pNode->m_nFlags112 & 0x8) && facts.m_chFreeWhitePawn < 64) ScoreFreeWhitePawnStage(frame, facts, reply);
    if (facts.m_bWhitePawnPromotes) ScoreLostPromotionStage(frame, facts, reply);
    if (frame.m_pNode->m_nHeuristics & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE)) RunKingEdgeStage(frame, reply);
    if constexpr (!bSmall) {
        if (facts.m_nLoneBlackOfficerDanger == 2 || (frame.m_pNode->m_nPlies >= 34 && !facts.m_bMinimalAnalysis))
            RunMaterialStage(frame, facts, reply);
        RunClosingTerms(frame, facts, reply);
    }
    return EReplyStep::GoOn;
}
