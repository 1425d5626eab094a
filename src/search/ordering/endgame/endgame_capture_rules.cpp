// The capture rules of the endgame scoring pass: what a White capture gains,
// and the captures that keep or open a promotion, that take a guard or a
// loose pawn, or that free a shut-in white piece.
#include <cstdint>

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/mobility/shut_in_pieces.h"
#include "chess/predicates/pawns/promotion_tests.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "chess/queries/covering_finders.h"
#include "search/heuristics/branches/special_move_tests.h"
#include "chess/board/officer_counts.h"
#include "search/analysers/material/capture_reply_tests.h"
#include "search/ordering/endgame/endgame_capture_tests.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "search/ordering/frame_board_tests.h"
#include "search/probes/endgame_board_tests.h"
#include "search/probes/moved_piece_loss.h"
#include "chess/board/piece_kinds.h"
#include "search/analysers/kings/king_zone_patterns.h"

namespace {

bool IsKindOf(uint8_t code, uint8_t kind) { return code != EMPTY && (code & KIND_MASK) == kind; }

// Black, to move in the child, has a legal reply, and after every one of them
// White keeps a promotion line (no reply that ends White's winning chances).
bool EveryReplyKeepsPromotion(TChessboard& child) {
    TMove replies[248];
    const int n = GenerateBlackReplies(child, replies);
    int made = 0;
    const bool kept = EveryMadeBlackMove(
        child, replies, n, [](TChessboard& after, const TMove&) { return TestWhitePromotionLines(after); },
        &made);
    return kept && made > 0;
}

// Taking a black piece other than a pawn.
void PieceCaptureRules(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                       const TEndgamePassFacts& p, TEndgameMoveScore& m) {
    TChessboard& child = *m.pChild;
    const int to = m.move.to, from = m.move.from;
    if (p.chPromotionGuard >= 0 && to == p.chPromotionGuard &&
        (KingDistance(node.BlackKingSquare(), to) >= 2 || IsAttackedByOtherWhitePiece(node, to, from)))
        m.nCoarseScore = -3;
    if (!p.bPromotionRace) {
        // The child always has Black to move here.
        const bool keeps = child.m_aPieceCounts[CNT_WP] != 0 && EveryReplyKeepsPromotion(child);
        if (keeps || DoesEveryReplyLoseMaterialOrRace(child)) m.nCoarseScore -= 2;
    }
    m.nFineScore = m.bQueenPromotion;
    if (facts.nLoneQueenMode != 0 && e.chBlackMinorSquare >= 0 && to == e.chBlackMinorSquare) {
        const uint8_t mover = m.chMovingPiece;
        const bool kingOrPawn = mover == WK || mover == WP;
        if (kingOrPawn || (mover > WP && !CanBlackTakeOnSquare(child, m.chToFile, m.chToRank))) {
            const int q = mover == WQ ? to : FirstSquareHolding(node, WQ);
            if (q >= 0 && !CanBlackTakeOnSquare(child, FileOf(q), RankOf(q)))
                m.nFineScore = int8_t(m.bQueenPromotion - 2);
        }
    }
    if (p.bSeventhRankPromotion && m.move.Kind() == PROMO_NONE && CanWhitePromoteAfterEveryReply(child))
        m.nCoarseScore -= 2;
    if (BlackOfficers(node) == 1) m.nFineScore -= 2;
}

// Taking a black pawn; `base` is the gain as the start of the rules set it.
void PawnCaptureRules(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                      const TEndgamePassFacts& p, TEndgameMoveScore& m, uint8_t base) {
    TChessboard& child = *m.pChild;
    const int to = m.move.to;
    if (node.m_aPieceCounts[CNT_WQ] != 0 && to < 32) {
        if (p.bPromotionRace || p.bPromotionRaceOrBishop) {
            m.bDeepPawnCapture = true;
        } else if (facts.nLoneQueenMode != 0 && to != int(e.chBlockSquare) + 8 && p.nBlackKingRoom == 1 &&
                   BlackKingRoom(child) >= 2 && p.nKingWalk <= 5) {
            m.bDeepPawnCapture = true;
        }
    }
    int b = m.bQueenPromotion;
    if (p.listLooseBlackPawns.Contains(uint8_t(to)) && !m.bDeepPawnCapture) {
        if (facts.nLoneQueenMode != 0 && e.chBlackMinorSquare >= 0 && p.bWhiteWinsPiece) {
            b -= 2;
        } else {
            m.nCoarseScore = -2;
            const bool rookFile = m.chToFile == 0 || m.chToFile == 7;
            if (rookFile && !p.bPromotionRace && !p.bWhiteWinsPiece && facts.nLoneQueenMode != 0 &&
                (e.chBlackMinorSquare == 0 || m.nBlackKingToBishopSteps == 255))
                m.nCoarseScore = -3;
        }
    }
    m.nFineScore = int8_t(m.bDeepPawnCapture ? b + 1 : b);

    if (!IsKindOf(m.chMovingPiece, PAWN)) {
        if (IsBlackPawnPathClear(node, m.chToFile, m.chToRank)) {
            // The lone-piece test plays its captures on the child's record.
            const TChessboard saved = child;
            const bool betterCapture = LonePieceCaptureCheck(node, m.move);
            child = saved;
            if (!betterCapture) {
                m.nGain += 1;
                if (m.chToRank < 3) {
                    m.nGain += 1;
                    if (facts.nWhitePieces != 0 && m.nLoss == 0 &&
                        !IsSquareAttackedByBlack(child, m.chToFile, m.chToRank) && HasOtherBlackManLegalMove(child, to))
                        m.nGain += 2;
                }
            }
        }
        if (node.m_nColorPlay & 3) m.nFineScore -= 10;
        return;
    }
    const int below = m.chToRank - 1;
    if (IsBlackPawnPathClear(node, m.chToFile, below) || IsBlackPawnPathClear(node, m.chFromFile, below)) {
        m.nGain += 1;
        if (m.chToRank < 3) m.nGain = uint8_t(base + 2);
        if ((node.At(m.chFromFile, m.chToRank) & ~BLOCKED_PAWN_MARK) != BP && p.bPawnEndingQueens) m.nCoarseScore -= 4;
    }
}

} // namespace

void ApplyEndgameCaptureRules(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                              TEndgamePassFacts& p, TEndgameMoveScore& m) {
    TChessboard& child = *m.pChild;
    const int to = m.move.to;
    m.nGain = 0;
    m.bDeepPawnCapture = false;
    m.nLoss = GetLossOfLastMovedWhitePiece(child, 1);
    m.bQueenPromotion = m.move.Kind() == PROMO_QUEEN ? -1 : 0;
    m.chCapturedPiece = to < 64 && IsBlackPiece(node.m_aBoard[to]) ? node.m_aBoard[to] : 0;
    m.nFineScore = m.bQueenPromotion;
    if (m.chCapturedPiece == 0) return;

    m.nGain = PieceValue(m.chCapturedPiece);
    if (m.nLoss == 0 && node.m_aPieceCounts[CNT_WP] + facts.nWhitePieces <= 1) m.nGain = uint8_t(3 * m.nGain);
    const uint8_t startGain = m.nGain;
    const bool pawnTaken = IsKindOf(m.chCapturedPiece, PAWN);
    if (pawnTaken)
        PawnCaptureRules(node, facts, e, p, m, startGain);
    else
        PieceCaptureRules(node, facts, e, p, m);

    // A promotion that Black could not stop must stay so after the capture.
    const uint8_t* n = child.m_aPieceCounts;
    if (e.bUnstoppablePromotion) {
        if (n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] == 0 && n[CNT_WP] != 0 &&
            EveryReplyKeepsPromotion(child)) {
            const bool keptPawn =
                pawnTaken && (to >= 16 || IsSquareAttackedByWhite(node, m.chToFile, m.chToRank));
            if (!keptPawn) m.nCoarseScore -= 6;
        }
    } else if (facts.nLoneQueenMode != 0 && !p.bPromotionRace && node.m_nPlies >= 17 &&
               DoesEveryReplyLoseMaterialOrRace(child)) {
        m.nFineScore -= 6;
    }

    if (p.nShutInWhitePieces != 0 && ListShutInWhitePieces(child) < p.nShutInWhitePieces) {
        const bool kingOrPawn = m.chMovingPiece == WK || m.chMovingPiece == WP;
        if (kingOrPawn || !CanBlackTakeOnSquare(child, m.chToFile, m.chToRank)) m.nCoarseScore -= 3;
    }
    if (!p.listLooseBlackPawns.Contains(uint8_t(to)) && MoveClearsPawnPath(child)) m.nCoarseScore -= 3;
}
