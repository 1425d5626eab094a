#include "search/heuristics/branches/promoted_pieces.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "chess/predicates/mates/mate_by_safe_checks.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "problems/problem.h"
#include "search/analysers/kings/blocked_figures.h"
#include "search/findmate/quicker_mate.h"
#include "search/heuristics/kings/king_edge_helpers.h"
#include "search/heuristics/pawns/promoted_piece_predicates.h"
#include "search/heuristics/pawns/safe_promotion.h"
#include "search/heuristics/relaxation_predicates.h"
#include "chess/board/square_tests.h"

namespace {

using board_geometry::Sign;

// White's move that led to the node's parent promoted to a queen.
bool WhiteJustPromotedToQueen(const TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    return parent && !parent->m_LastMove.IsNull() && parent->m_LastMove.Kind() == QUEEN;
}

// The black king may not get away: in a corner always; elsewhere at most one
// flight square, and that one within reach of a discovered white line.
bool FlightRuleHolds(TChessboard& node) {
    const int bk = node.BlackKingSquare();
    if (IsCornerSquare(bk)) return true;
    if (!node.m_pSearchData) return WhiteJustPromotedToQueen(node);
    int n;
    {
        TLiftedPiece king(node, bk);
        n = ListBlackKingFlightSquares(node);
    }
    if (n == 0) return true;
    if (n == 1 && CanWhiteUnmaskLineToSquare(node, node.m_pSearchData->m_aBlackKingFlights[0])) return true;
    return WhiteJustPromotedToQueen(node);
}

// A mate within five plies: out of check by the search whose first moves are
// the checks, the king's approaches and the captures of the black king's
// guards; in check by the one that tries every evasion.
bool MateRuleHolds(TChessboard& node) {
    if (node.m_chWhiteCheck >= 0)
        return IsMateWithinPlies(node, 5, [](TChessboard& c) { return FindMateInTwoOrThreeCached(c); });
    return IsMateWithinPlies(node, 5, [](TChessboard& c) { return FindSelectiveMateInTwoOrThreeCached(c); });
}


bool StrictFormSelected(const TChessboard& node) {
    const TSearchData* data = node.m_pSearchData;
    return data && (data->m_bPromotedPieceStrict || (data->m_nPassHeuristics & 0x2));
}

void MarkPromotedPieceReply(TMove* reply) {
    if (reply) reply->promo |= 0x80;
}

// White attacks the square the promoted piece went to, and taking it there
// is not spoiled by a pin of the white piece it took.
bool IsPromotedPieceAttacked(TChessboard& node) {
    const int to = node.m_LastMove.to;
    if (!IsAttackedByWhite(node, FileOf(to), RankOf(to))) return false;
    const TChessboard* parent = node.m_pPrev;
    const bool pinnedCapture = parent && IsWhiteRookOrQueen(parent->m_aBoard[to]) && parent->m_chBlackCheck == -1 &&
                               IsBlackQueenCaptureUnanswered(node);
    return !pinnedCapture;
}

// The rules for a promoted queen that has moved on, shared by both branches.
TBranchVerdict JudgeQueenMove(TChessboard& node, TMove* reply) {
    const uint8_t* n = node.m_aPieceCounts;
    const TSearchData* data = node.m_pSearchData;
    if (StrictFormSelected(node)) {
        if (IsPromotedPieceAttacked(node)) {
            MarkPromotedPieceReply(reply);
            return TBranchVerdict::HandOn;
        }
        if (IsMateInOne(node)) return TBranchVerdict::HandOn;
        if (!FlightRuleHolds(node)) return TBranchVerdict::Cut;
        return MateRuleHolds(node) ? TBranchVerdict::HandOn : TBranchVerdict::Cut;
    }
    if (BlackOfficers(node) <= 1 && data && RootUnlistedBlackOfficers(node) >= 2) return TBranchVerdict::HandOn;
    if (IsPromotedPieceAttacked(node)) return TBranchVerdict::HandOn;
    const bool rootAnalysis = data && data->m_bDefendersListed;
    if (WhiteOfficers(node) < 3 && !rootAnalysis && HasPromotedQueenOrSafePromotion(node) &&
        IsBlackKingRestrainedForPromotion(node))
        return TBranchVerdict::HandOn;
    if (IsMateInOne(node)) return TBranchVerdict::HandOn;
    bool noMateInTwo = false;
    if (FlightRuleHolds(node)) {
        if (MateRuleHolds(node)) return TBranchVerdict::HandOn;
        // Only the evasions' search tries every first move.
        noMateInTwo = node.m_chWhiteCheck >= 0;
    }
    const int bk = node.BlackKingSquare();
    const bool kingOnEdge = FileOf(bk) == 0 || FileOf(bk) == 7 || RankOf(bk) == 0 || RankOf(bk) == 7;
    if (node.m_chWhiteCheck == -1 && kingOnEdge && IsRecentWhiteQueenPromotion(node)) {
        const int heavy = n[CNT_WQ] + n[CNT_WR] - 1;
        const int others = n[CNT_WB] + n[CNT_WN] + heavy;
        if ((others < 3 || (others == 3 && heavy == 0)) && CanWhiteQueenGiveCheck(node)) {
            if (data && data->m_nShortMateNesting) return TBranchVerdict::HandOn;
            if (LookForQuickerMate<11>(&node)) return TBranchVerdict::HandOn;
        }
    }
    // With three plies or fewer left a forced mate by safe moves is a mate in
    // two, which the mate rule has just ruled out: no need to search for it.
    if (noMateInTwo && node.m_nPlies <= 3) return TBranchVerdict::Cut;
    return IsForcedMateBySafeMoves(node, 7) ? TBranchVerdict::HandOn : TBranchVerdict::Cut;
}

// Black has promoted on this line and the last move was not a null move.
bool BlackPromotedOnLine(const TChessboard& node) {
    return (node.m_nFlags114 & 0x3) != 0 && node.m_pPrev && !node.m_LastMove.IsNull() && node.m_LastMove.to < 64;
}

} // namespace

bool IsPromotedPieceOnSquare(const TChessboard& node, int square) {
    if (square < 0 || square > 63) return false;
    const TChessboard* n = &node;
    int tracked = square;
    for (int i = 0; i < 32 && n; ++i) {
        const TChessboard* parent = n->m_pPrev;
        if (n->m_nPlies == n->m_nRootPlies && (!parent || !n->m_pProblem || !n->m_pProblem->m_bFromPlayedPosition))
            return false;
        if (!parent) return false;
        const TMove move = n->m_LastMove;
        if (!move.IsNull() && move.to == tracked && move.from < 64) {
            tracked = move.from;
            if (IsBlackPawnCode(parent->m_aBoard[tracked])) return true;
        }
        n = parent;
    }
    return false;
}

bool CanWhiteUnmaskLineToSquare(TChessboard& node, int square) {
    if (square < 0 || square > 63) return false;
    const uint8_t* a = node.m_aBoard;
    auto unmasks = [&](int p) {
        const uint8_t code = a[p];
        const bool straight = board_geometry::OnSameRankOrFile(p, square);
        const bool diagonal = board_geometry::OnSameDiagonal(p, square);
        if (p == square || !(straight ? IsWhiteRookOrQueen(code) : diagonal && IsWhiteBishopOrQueen(code)))
            return false;
        const int between = board_geometry::OnlyPieceBetween(a, p, square);
        if (between < 0 || !IsWhitePiece(a[between])) return false;
        const int df = Sign(FileOf(square) - FileOf(p)), dr = Sign(RankOf(square) - RankOf(p));
        return WhitePieceHasMoveExceptDirection(node, FileOf(between), RankOf(between), df, dr);
    };
    if (node.m_bSlotsComplete) {
        const uint8_t* n = node.m_aPieceCounts;
        const uint8_t* slot = node.m_aWhitePieceSquares;
        const int counts[7] = {n[CNT_WR], n[CNT_WR] - 1, n[CNT_WB], n[CNT_WB] - 1, 0, 0, n[CNT_WQ]};
        for (int i : {SLOT_B0, SLOT_B1, SLOT_R0, SLOT_R1, SLOT_Q})
            if (counts[i] > 0 && slot[i] < 64 && unmasks(slot[i])) return true;
        return false;
    }
    for (int s = 0; s < 64; ++s)
        if (IsWhitePiece(a[s]) && IsLinePiece(a[s]) && unmasks(s)) return true;
    return false;
}

bool IsRecentWhiteQueenPromotion(const TChessboard& node) {
    if (node.m_aPieceCounts[CNT_WQ] == 0) return false;
    if (node.m_pSearchData && node.m_pSearchData->m_bDefendersListed) return false;
    const TChessboard* p = node.m_pPrev;
    for (int i = 0; i < 3 && p; ++i) {
        const TMove move = p->m_LastMove;
        if (!move.IsNull() && move.Kind() == QUEEN) return true;
        p = p->m_pPrev ? p->m_pPrev->m_pPrev : nullptr;
    }
    return false;
}

TBranchVerdict RunPromotedQueenBranch(TChessboard& node, TMove* reply, bool&) {
    if (!BlackPromotedOnLine(node)) return TBranchVerdict::HandOn;
    const TMove last = node.m_LastMove;
    const TChessboard& parent = *node.m_pPrev;
    if (node.m_aBoard[last.to] != BQ || last.from > 63 || IsBlackPawnCode(parent.m_aBoard[last.from]))
        return TBranchVerdict::HandOn;
    if (node.m_pProblem && node.m_pProblem->m_aStartMaterial[SM_BLACK_QUEENS] &&
        !CameFromBlackPawnNotAfterQueenLoss(node, last.to))
        return TBranchVerdict::HandOn;
    if (KingDistance(last.to, node.BlackKingSquare()) == 1 && WhiteOfficers(node) >= 2) return TBranchVerdict::HandOn;
    return JudgeQueenMove(node, reply);
}

TBranchVerdict RunPromotedFigureBranch(TChessboard& node, TMove* reply, bool&) {
    if (!BlackPromotedOnLine(node)) return TBranchVerdict::HandOn;
    const TMove last = node.m_LastMove;
    const uint8_t code = node.m_aBoard[last.to];
    const uint8_t mover = last.from < 64 && node.m_pPrev ? node.m_pPrev->m_aBoard[last.from] : uint8_t(EMPTY);
    if (!IsBlackPiece(code) || mover == BK || IsBlackPawnCode(mover)) return TBranchVerdict::HandOn;
    if (!IsPromotedPieceOnSquare(node, last.to)) return TBranchVerdict::HandOn;
    if (KingDistance(last.to, node.BlackKingSquare()) == 1 && WhiteOfficers(node) >= 2) return TBranchVerdict::HandOn;
    if (code == BQ) return JudgeQueenMove(node, reply);
    const uint8_t taken = node.m_pPrev->m_aBoard[last.to];
    if (IsAttackedByWhite(node, FileOf(last.to), RankOf(last.to)) && (taken & KIND_MASK) < BISHOP) {
        if (StrictFormSelected(node)) MarkPromotedPieceReply(reply);
        return TBranchVerdict::HandOn;
    }
    const bool rootAnalysis = node.m_pSearchData && node.m_pSearchData->m_bDefendersListed;
    if (!rootAnalysis && HasPromotedQueenOrSafePromotion(node)) return TBranchVerdict::HandOn;
    return IsMateInOne(node) ? TBranchVerdict::Accept : TBranchVerdict::Cut;
}
