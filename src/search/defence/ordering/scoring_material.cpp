#include "search/defence/ordering/scoring_material.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/square_tests.h"
#include "chess/board/search_data.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/move_lists/move_list_services.h"
#include "chess/queries/covering_finders.h"
#include "chess/queries/reach_finders.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/candidate/safe_white_move.h"
#include "search/defence/checking_move.h"
#include "search/defence/king_zone_tests.h"
#include "search/defence/material_tests.h"
#include "search/defence/ordering/defence_ordering_tests.h"
#include "search/defence/ordering/scoring_checks.h"
// The forced-mate candidate test of the closing terms lives with the forced-mate lists.
#include "search/defence/short_threat_searches.h"
#include "search/forced_mate_lists/candidates.h"

namespace {

// Black's only officer stood en prise: what the reply does for it, judged on
// its square in the child.
void LoneOfficerBranch(TDefenceFrame& f, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    const TChessboard& node = *f.m_pNode;
    const TChessboard& child = *reply.m_pChild;
    const int lone = facts.m_chLoneBlackOfficer;
    if (lone > 63) return;
    const int m = reply.m_Move.from == lone ? reply.m_Move.to : lone;
    const int mf = FileOf(m), mr = RankOf(m);
    const bool childLight = HasNoHeavyPieces(child);
    const int officer = OrderingWeight(node.m_aBoard[lone], childLight && !facts.m_bBlackPromotionThreat);

    uint8_t takers[32];
    const uint8_t n = FindWhitePiecesThatCanGoTo(child, mf, mr, takers);
    if (n > 0) {
        const uint8_t cheapest = PickLeastValuablePiece(node, n, takers);
        if (cheapest > 63 || node.m_aBoard[cheapest] == WP) return; // only pinned takers, or a pawn wins it
        uint8_t guard = 0;
        if (FindBlackCapturerWithKing(child, mf, mr, guard) == 0) return; // lost for nothing
        const int taker = OrderingWeight(node.m_aBoard[cheapest], childLight);
        AddCoarse(f, -std::min(officer, taker));
        return;
    }
    uint8_t cover = 0;
    if (KingDistance(child.WhiteKingSquare(), m) != 1 || FindBlackPieceCoveringSquare(child, mf, mr, cover))
        AddCoarse(f, -officer);
}

// Far from the end: what the reply leaves White to win, and which black
// pieces it lays open to White's line pieces.
void CapturablePiecesBranch(TDefenceFrame& f, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    const TChessboard& node = *f.m_pNode;
    TChessboard& child = *reply.m_pChild;
    const int count = std::min<int>(facts.m_nCapturableBlackPieces, kCapturableListSize);
    const int8_t a = ScoreAttackedPiecesInList(child, count, facts.m_aCapturableSquares, facts.m_aCapturableFlags,
                                               facts.m_bBlackPromotionThreat);
    AddCoarse(f, a);
    if (a >= 5) return;

    uint8_t opened[32], attackers[32];
    const uint8_t n = ListLinesOpenedByLastMove(child, opened, attackers);
    const bool nodeLight = HasNoHeavyPieces(node) && !facts.m_bBlackPromotionThreat;
    const int wk = child.WhiteKingSquare();
    int best = 0;
    for (int i = 0; i < n; ++i) {
        const int s = opened[i];
        if (s > 63 || std::find(facts.m_aCapturableSquares, facts.m_aCapturableSquares + count, s) !=
                          facts.m_aCapturableSquares + count)
            continue;
        int v = OrderingWeight(child.m_aBoard[s], nodeLight);
        if (child.m_chWhiteCheck == -1) {
            if (IsSquareAttackedByBlack(child, FileOf(s), RankOf(s))) v -= 2;
            best = std::max(best, v);
        } else {
            // In check only the king may take, and only where no black piece
            // reaches the square once the king has left its own.
            uint8_t reacher = 0;
            if (KingDistance(wk, s) == 1 && FindReachingSquareWithout(child, FileOf(s), RankOf(s), reacher, wk) == 0)
                best = std::max(best, v);
        }
    }
    if (best > 0) AddCoarse(f, JoinMaterialTerms(a, best) - a);
}
} // namespace

void RunKingEdgeStage(TDefenceFrame& f, const TDefenceReplyInfo& reply) {
    const TChessboard& node = *f.m_pNode;
    const uint32_t h = node.m_nHeuristics;
    if (!(h & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE))) return;
    const int from = reply.m_Move.from;
    if (from > 63 || KingDistance(from, reply.m_pChild->BlackKingSquare()) != 1) return;
    const int d = BlackKingEdgeDistance(node), e = SquareEdgeDistance(from);
    // The square left lies one ring nearer the centre than the king: a way out.
    if (h & SH_KEEPKINGONTHEEDGE) {
        if (d == 0 && e == 1) AddCoarse(f, -1);
    } else if (d == 1 && e == 2) {
        AddCoarse(f, -1);
    }
}

int JoinMaterialTerms(int a, int best) {
    if (a >= 0) return std::max(a, best);
    return best > -a ? best : a + best;
}

void RunMaterialStage(TDefenceFrame& f, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    if (facts.m_nLoneBlackOfficerDanger == 2)
        LoneOfficerBranch(f, facts, reply);
    else if (f.m_pNode->m_nPlies >= 34 && !facts.m_bMinimalAnalysis)
        CapturablePiecesBranch(f, facts, reply);
}

void RunClosingTerms(TDefenceFrame& f, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    if (facts.m_bLightAnalysis) return;
    const TChessboard& node = *f.m_pNode;
    TChessboard& child = *reply.m_pChild;
    const bool forcedMate = (node.m_nHeuristics & SH_FINDFORCEDMATE) != 0;

    // White's forced-mate prospects after the reply.
    if (forcedMate) {
        if (!WhiteHasCheckingMove(child)) AddCoarse(f, -1);
        if (node.m_nPlies >= 16) {
            if (IsMateInOne(child)) {
                AddCoarse(f, 6);
            } else if (!TryAllWhiteMoves(child)) {
                const uint8_t knightCycle = IsRepetitionAfterKnightMoves(child, 8) ? 1 : 0;
                TMove candidates[256];
                if (DispatchForcedMateCandidates(child, candidates, knightCycle) == 0) AddCoarse(f, -3);
            }
        }
    }

    // A black attack on a white man next to the white king.
    if (TestWhitePiecesNextToWhiteKing(child) != 0) {
        const uint8_t w = TestWhitePiecesNextToWhiteKingForCheck(child);
        if (w >= 2)
            AddCoarse(f, -2);
        else if (w == 1)
            AddCoarse(f, -1);
        else
            AddFine(f, -2);
    }

    // Deep in the first forced-mate modes: a piece White cannot take and no
    // safe White move that keeps the position without repeating it.
    if (node.m_nPlies >= 20 && forcedMate && f.m_pSearchData && f.m_pSearchData->m_nFFMMode < 3 &&
        reply.m_chMovedPiece != BK && !HasSafeUnrepeatedWhiteMove(child, 255, 0) &&
        !CanWhiteCaptureOn(child, reply.m_chToFile, reply.m_chToRank))
        AddFine(f, -14);

    // One of Black's replies that win White's only officer.
    if (facts.m_nBlackWinningMoves > 0 && IsBlackWinningMove(facts, reply.m_Move)) AddCoarse(f, -5);
}
