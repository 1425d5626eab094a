#include "search/defence/ordering/scoring_captures.h"

#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/defence/material_counters.h"
#include "search/defence/material_tests.h"
#include "search/defence/promotion_tests.h"
#include "search/defence/ordering/scoring_checks.h"
#include "search/defence/ordering/scoring_pawn_captures.h"
#include "chess/board/piece_kinds.h"

namespace {

// Bit 8 of m_nFlags112: always look again for White's promotion after a capture.
constexpr uint16_t kRecheckPromotion = 0x100;
// The forced-mate modes from which every rescuing capture counts.
constexpr uint8_t kRescueMode = 5;
// What is known of White's secure promotion after the capture.
enum class EPromotion : int8_t { NotScanned = -1, None = 0, Found = 1 };

// The capture removes the white piece that was about to win a black officer
// (not the capturing piece itself): the officer's weight more.
void RescueTerm(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    TChessboard& node = *frame.m_pNode;
    const bool forcedMate = node.m_nHeuristics & SH_FINDFORCEDMATE;
    const TSearchData& sd = *frame.m_pSearchData;
    if (forcedMate && (sd.m_bFFMPreliminary || sd.m_bFFMCustom ||
                       (!sd.m_bFFMAddCapturesNearBlackKing && sd.m_nFFMMode < kRescueMode)))
        return;
    const uint8_t y = FindWinnableBlackPieceAttackedFrom(node, reply.m_Move.to);
    if (y >= 64 || y == reply.m_Move.from || !IsBlackOfficer(node.m_aBoard[y])) return;
    // In the lower forced-mate modes only an officer near the black king counts.
    if (forcedMate && sd.m_nFFMMode < kRescueMode &&
        (!sd.m_bFFMAddCapturesNearBlackKing || KingDistance(y, node.BlackKingSquare()) > 3))
        return;
    const bool minorsCountThree = HasNoHeavyPieces(node) && !facts.m_bBlackPromotionThreat;
    frame.m_shCoarse = int16_t(frame.m_shCoarse - OrderingWeight(node.m_aBoard[y], minorsCountThree));
}

// White loses a rook or queen: more so when it was the last one, and most
// when no pawn and at most one minor piece are left to mate with.
void LostMajorPieceTerm(TDefenceFrame& frame) {
    const TChessboard& node = *frame.m_pNode;
    const uint8_t* c = node.m_aPieceCounts;
    if (c[CNT_WR] + c[CNT_WQ] == 1) {
        frame.m_shFine = int16_t(frame.m_shFine - ((node.m_nHeuristics & SH_FINDFORCEDMATE) ? 6 : 2));
        if (c[CNT_WP] == 0 && c[CNT_WB] + c[CNT_WN] <= 1) frame.m_shCoarse = int16_t(frame.m_shCoarse - 11);
    } else if (c[CNT_BR] || c[CNT_BQ]) {
        frame.m_shFine = int16_t(frame.m_shFine - 2);
    }
}

// Where White's material edge is gone (or the node asks for it), the capture
// counts twice when White has no secure promotion after it.
EPromotion RecheckWhitePromotion(TDefenceFrame& frame, const TDefenceNodeFacts& facts,
                                 const TDefenceReplyInfo& reply) {
    const TChessboard& node = *frame.m_pNode;
    const bool scan = (node.m_nFlags112 & kRecheckPromotion) ||
                      ((node.m_nHeuristics & (SH_ASSERTBLACKKINGSURROUNDED | SH_FINDFORCEDMATE)) &&
                       facts.m_nBlackOfficers > 3 && GetBlackMaterial(node) > GetWhiteMaterial(node));
    if (!scan) return EPromotion::NotScanned;
    if (HasSecureWhitePromotion(*reply.m_pChild)) return EPromotion::Found;
    frame.m_shCoarse = int16_t(frame.m_shCoarse - frame.m_nCaptureValue);
    return EPromotion::None;
}

// With the black king to be kept surrounded and White short of officers, a
// capture near the king that leaves White no secure promotion comes forward.
void SurroundedKingCaptureTerm(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply,
                               EPromotion promotion) {
    const TChessboard& node = *frame.m_pNode;
    if (!(node.m_nHeuristics & SH_ASSERTBLACKKINGSURROUNDED) || facts.m_nWhiteOfficers > 3) return;
    if (KingDistance(reply.m_Move.to, node.BlackKingSquare()) > 2) return;
    if (promotion == EPromotion::Found) return;
    if (promotion == EPromotion::NotScanned && HasSecureWhitePromotion(*reply.m_pChild)) return;
    frame.m_shCoarse = int16_t(frame.m_shCoarse - 5);
}

} // namespace

template <bool bSmall>
void ScoreCaptureStage(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    frame.m_nCaptureValue = 0;
    const uint8_t kind = reply.m_chCapturedKind;
    if (!kind) return;
    const TChessboard& node = *frame.m_pNode;
    const uint8_t value = OrderingWeight(kind, HasNoHeavyPieces(node));
    frame.m_nCaptureValue = value;
    frame.m_shCoarse = int16_t(frame.m_shCoarse - value);
    if constexpr (!bSmall)
        if (!facts.m_bMinimalAnalysis) RescueTerm(frame, facts, reply);

    if (value == 1) {
        ScoreWhitePawnCapture(frame, facts, reply);
        return;
    }
    const uint8_t* c = node.m_aPieceCounts;
    if (value >= 3) {
        if (!(node.m_nHeuristics & SH_FINDFORCEDMATE)) {
            LostMajorPieceTerm(frame);
        } else if (kind == QUEEN) {
            // Taking the queen is worth most unless White promotes at once with check.
            if (HasCheckingWhitePromotion(*reply.m_pChild))
                LostMajorPieceTerm(frame);
            else
                frame.m_shCoarse = int16_t(frame.m_shCoarse - 11);
        } else if (kind == ROOK && c[CNT_WR] + c[CNT_WQ] == 1) {
            // White's last rook: without a secure promotion White may lack the material to mate.
            if (HasSecureWhitePromotion(*reply.m_pChild))
                LostMajorPieceTerm(frame);
            else
                frame.m_shCoarse = int16_t(frame.m_shCoarse - ((c[CNT_WP] || c[CNT_WB] + c[CNT_WN] >= 2) ? 7 : 11));
        } else {
            LostMajorPieceTerm(frame);
        }
    }
    const EPromotion promotion = RecheckWhitePromotion(frame, facts, reply);
    SurroundedKingCaptureTerm(frame, facts, reply, promotion);
}

template void ScoreCaptureStage<false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
template void ScoreCaptureStage<true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
