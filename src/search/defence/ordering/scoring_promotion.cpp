#include "search/defence/ordering/scoring_promotion.h"

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/square_tests.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/kings/king_area.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "search/defence/move_list_scoring.h"
#include "search/defence/ordering/reply_reporting.h"
#include "search/defence/ordering/scoring_checks.h"

void ScoreEdgeKingFlightsAfterCapture(TDefenceFrame& f, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    const TChessboard& node = *f.m_pNode;
    TChessboard& child = *reply.m_pChild;

    // A long problem with the black king on the edge before and after the
    // capture: room to run and no white recapture make it a likely refutation.
    if (f.m_nCaptureValue > 0 && !facts.m_bLightAnalysis && (node.m_nFlags112 & 0x2) &&
        BlackKingEdgeDistance(node) == 0 && BlackKingEdgeDistance(child) == 0 &&
        (child.m_aPieceCounts[CNT_WR] + child.m_aPieceCounts[CNT_WQ] == 0 || f.m_nCaptureValue >= 3)) {
        const uint8_t flights = FlightsWithKingLifted(child);
        if (flights >= 3 && !CanWhiteCaptureOn(child, reply.m_chToFile, reply.m_chToRank)) AddCoarse(f, -3);
    }
}

template <EDefenceKind Kind, bool bSmall>
EReplyStep RunPromotionStage(TDefenceFrame& f, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    const uint8_t k = reply.m_Move.Kind();
    if (k == PROMO_NONE) return EReplyStep::GoOn;
    TChessboard& node = *f.m_pNode;
    TChessboard& child = *reply.m_pChild;
    const int tf = reply.m_chToFile, tr = reply.m_chToRank;

    AddFine(f, -2);

    // Loss test: the new piece hangs when White attacks it and Black does not
    // defend it; nothing more is said of such a promotion.
    int attacked = -1; // not asked
    if constexpr (!bSmall) {
        if (!facts.m_bLightAnalysis) {
            attacked = IsAttackedByWhite(child, tf, tr) ? 1 : 0;
            if (attacked == 1 && !IsSquareAttackedByBlack(child, tf, tr)) {
                if (k == PROMO_QUEEN) AddFine(f, -1);
                return EReplyStep::GoOn;
            }
        }
    }

    const uint32_t h = node.m_nHeuristics;
    if (k != PROMO_QUEEN) {
        const bool minorsCountThree = HasNoHeavyPieces(node) && !facts.m_bBlackPromotionThreat;
        const uint8_t code = k == PROMO_ROOK ? BR : k == PROMO_BISHOP ? BB : BN;
        AddCoarse(f, -int(OrderingWeight(code, minorsCountThree)));
        if ((h & SH_DONTLETPROMOTEDFIGUREMOVE) && attacked < 1) AddFine(f, -2);
    } else {
        int d = -4;
        if ((node.m_nFlags112 & 0x2) || facts.m_nWhiteOfficers < 2) d -= 2;
        if (node.m_nPlies >= 19) AddFine(f, -2);
        if ((h & (SH_DONTLETPROMOTEDQUEENMOVE | SH_DONTLETPROMOTEDFIGUREMOVE)) && attacked < 1) {
            d -= 1;
            if (facts.m_nWhiteOfficers < 3) d -= 2;
        }
        if (h & SH_SAVEQUEENROOK) d -= 7;
        AddCoarse(f, d);
    }

    // A checking promotion against a king with few flights: when White has no
    // quick mate after it, the reply refutes.
    if (child.m_chWhiteCheck != -1 && node.m_nPlies >= 13 && CountWhiteKingFlightSquares(child) <= 2) {
        if constexpr (Kind != EDefenceKind::ForcedMate) {
            if (node.m_nRelaxStage < 2) {
                const int r = FindShortMateUpTo(child, 2, 2, true);
                if (r != 0) {
                    const int result = OnShortMateVerdict<Kind>(f, reply.m_pSlot ? *reply.m_pSlot : reply.m_Move, r);
                    if (result != 0) {
                        f.m_nResult = result;
                        return EReplyStep::EndCall;
                    }
                }
            }
        }
        AddFine(f, -2);
    }
    return EReplyStep::GoOn;
}

#define PROMOTION_STAGE_MEMBER(K, S)                                                                                \
    template EReplyStep RunPromotionStage<K, S>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
PROMOTION_STAGE_MEMBER(EDefenceKind::FindMate, false)
PROMOTION_STAGE_MEMBER(EDefenceKind::FindMate, true)
PROMOTION_STAGE_MEMBER(EDefenceKind::BestDefence, false)
PROMOTION_STAGE_MEMBER(EDefenceKind::BestDefence, true)
PROMOTION_STAGE_MEMBER(EDefenceKind::ForcedMate, false)
PROMOTION_STAGE_MEMBER(EDefenceKind::ForcedMate, true)
