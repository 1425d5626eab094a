#include "search/defence/ordering/scoring_start.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/square_tests.h"
#include "chess/predicates/kings/king_area.h"
#include "chess/predicates/mates/next_record_probes.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/candidate/safe_white_move.h"
#include "search/defence/attack_reach.h"
#include "search/defence/material_counters.h"
#include "search/defence/promotion_tests.h"
#include "search/heuristics/mobility/mobility_after_pass.h"

namespace {

bool IsWhiteChecked(const TChessboard& child) { return child.m_chWhiteCheck != -1; }

} // namespace

void ScoreMovedPieceSafety(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    if (facts.m_bLightAnalysis) return;
    const TChessboard& node = *frame.m_pNode;
    if (!IsEdgeSquare(node.WhiteKingSquare())) return;
    TChessboard& child = *reply.m_pChild;
    if (!IsBlackPieceNearWhiteKing(child, reply.m_chToFile, reply.m_chToRank)) return;
    if (CountWhiteKingFlightSquares(child) > 1) return;
    // A question about unguarded squares next to the white king could stand
    // here; as the king covers all its neighbours it never answers yes.
    if (CanWhiteTakeOnSquare(child, reply.m_chToFile, reply.m_chToRank)) return;
    if (!IsWhiteChecked(child) && !CanBlackMoveWhileWhitePasses(child)) return;
    if (CountSafeWhiteMoves(child) != 0) return;
    frame.m_shFine -= 1;
}

void ScorePromotingPawn(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    const int p = facts.m_chPromotingBlackPawn;
    if (p > 63 || reply.m_Move.from == p) return;
    TChessboard& node = *frame.m_pNode;
    TChessboard& child = *reply.m_pChild;
    const int pf = FileOf(p), pr = RankOf(p);

    if (CanWhiteTakeOnSquare(child, pf, pr)) {
        if (IsWhiteChecked(child)) {
            const int wk = node.WhiteKingSquare();
            if (KingDistance(wk, p) == 1 && !IsSquareAttackedByBlackWithout(node, pf, pr, wk)) frame.m_shCoarse += 4;
        } else if (!CanWhitePawnCaptureOnSquare(child, pf, pr) && IsSquareAttackedByBlack(child, pf, pr)) {
            frame.m_shCoarse += 1;
        } else {
            frame.m_shCoarse += 4;
        }
    }

    if (!facts.m_bLightAnalysis && facts.m_nBlackKingFlights >= 2 && !HasSafeUnrepeatedWhiteMove(child, 255, 0)) {
        frame.m_shCoarse -= 1;
        frame.m_bKingLinePenaltyGiven = 1;
    }

    if (p >= 8 && reply.m_Move.to == p - 8) {
        const uint8_t* a = node.m_aBoard;
        const bool leftCapture = pf != 0 && (a[p - 9] & 0x40);
        const bool rightCapture = pf != 7 && (a[p - 7] & 0x40);
        if (!leftCapture && !rightCapture) frame.m_shCoarse += 1;
    }
}

bool IsBlackPieceEnPrise(const TChessboard& board, int square) {
    const int f = FileOf(square), r = RankOf(square);
    // Most pieces stand where nothing of White's reaches: the list waits for an attacker.
    if (!CountWhiteAttackersOfSquare(board, f, r, 1)) return false;
    uint8_t list[64];
    uint8_t n = ListWhiteAttackersOfSquare2(board, f, r, list);
    if (board.m_nHeuristics & SH_SWEEPINGWHITEROOK) KeepWhiteRookSquares(board, list, &n);
    if (n == 0) return false;
    const uint8_t cheapest = PickLeastValuablePiece(board, n, list);
    if (cheapest > 63) return false;
    if (PieceValue(board.m_aBoard[square]) > PieceValue(board.m_aBoard[cheapest])) return true;
    uint8_t defender = 0;
    if (FindBlackCapturer(board, f, r, defender)) return false;
    if (n == 1 && KingDistance(board.BlackKingSquare(), square) <= 1) return false;
    return true;
}

bool RunEscapeStage(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    // Officers only: a pawn marked as blocked is a pawn, not a piece above the pawn's code.
    if (uint8_t(reply.m_chMovedPiece & ~BLOCKED_PAWN_MARK) <= BP) return false;
    const TChessboard& node = *frame.m_pNode;
    const uint8_t from = reply.m_Move.from;
    if (frame.m_chCachedFromSquare != from) {
        frame.m_bCachedPieceLost = IsBlackPieceEnPrise(node, from);
        frame.m_chCachedFromSquare = from;
    }
    const bool enPrise = frame.m_bCachedPieceLost != 0;

    const TChessboard& child = *reply.m_pChild;
    const int to = reply.m_Move.to;
    // A discovered or double check: the arrival is not what matters.
    if (IsWhiteChecked(child) && child.m_chWhiteCheck != to) return enPrise;
    if (!enPrise || frame.m_bSecondPass || (node.m_nHeuristics & SH_ASSERTBLACKKINGSURROUNDED)) return enPrise;
    if (!IsBlackPieceEnPrise(child, to)) frame.m_shFine -= OrderingWeight(reply.m_chMovedPiece,
                                                                   HasNoHeavyPieces(node) && !facts.m_bBlackPromotionThreat);
    return enPrise;
}

void RunScoringStart(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    if (facts.m_bMinimalAnalysis) return;
    ScoreMovedPieceSafety(frame, facts, reply);
    ScorePromotingPawn(frame, facts, reply);
    RunEscapeStage(frame, facts, reply);
}
