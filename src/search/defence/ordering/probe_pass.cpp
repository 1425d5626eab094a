#include "search/defence/ordering/probe_pass.h"

#include "chess/board/heuristic_bits.h"
#include "chess/board/officer_counts.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "globalreg/store/register_lookup.h"
#include "problems/problem.h"
#include "problems/solving_control.h"
#include "search/defence/blocked_figures_tests.h"
#include "search/defence/king_zone_tests.h"
#include "search/defence/move_list_scoring.h"
#include "chess/board/captured_man.h"
#include "search/defence/ordering/defence_ordering_tests.h"
#include "search/defence/short_mate_probe.h"
#include "services/moves_log.h"

namespace {

bool IsPromotion(const TMove& move) { return (move.promo & PROMO_KIND_MASK) != 0; }

// Black's move that led to `after`, judged on the board of `before` (its
// parent): it took a piece that matters. With the surround heuristic any
// officer, or a pawn taken close in front of a king that keeps a flight;
// without it an officer.
bool TookSignificantPiece(TChessboard& after, const TChessboard& before, bool surround) {
    const TMove& m = after.m_LastMove;
    if (m.from == m.to || m.to >= 64) return false;
    // An en-passant capture takes the pawn beside its empty arrival square.
    const uint8_t taken = CapturedMan(before, m);
    if (taken == EMPTY) return false;
    if (!surround) return IsOfficerKind(taken);
    if ((taken & KIND_MASK) != PAWN) return true;
    const int kf = after.m_chBlackKingFile, kr = after.m_chBlackKingRank;
    const int df = kf - FileOf(m.to), dr = kr - (RankOf(m.to) + 1);
    return df >= -2 && df <= 2 && dr >= -1 && dr <= 1 && BlackKingHasFlightSquare(after, kf, kr) != 0;
}

bool IsSurroundCase(const TChessboard& node) {
    const uint8_t* c = node.m_aPieceCounts;
    return c[CNT_WQ] == 0 && c[CNT_WR] == 0 && c[CNT_WB] + c[CNT_WN] <= 2 &&
           (node.m_nHeuristics & SH_ASSERTBLACKKINGSURROUNDED);
}

// The problem asks this thread (or every thread) to hand its work over.
bool IsHandOverAimedHere(const TChessboard& node) {
    TChessProblem* problem = node.m_pProblem;
    if (!problem || problem->m_nControl.load(std::memory_order_relaxed) != 2) return false;
    AcquireByteSpinLock(problem);
    const int16_t target = problem->m_shControlThreadNo.load(std::memory_order_relaxed);
    const bool aimed = problem->m_nControl.load(std::memory_order_relaxed) == 2 &&
                       (target == -1 || target == node.m_pSearchData->m_shThreadNo);
    ReleaseByteSpinLock(problem);
    return aimed;
}

// An interrupted probe ends the node only when the hand-over is aimed here
// and the probe's own search began below the problem's stop depth.
bool EndsOnHandOver(const TChessboard& node) {
    if (!IsHandOverAimedHere(node)) return false;
    const TChessboard* probeNode = node.m_pSearchData->m_pShortMateNode;
    const uint16_t stopPlies = uint16_t(node.m_pProblem->m_shSkipPlyBound.load(std::memory_order_relaxed));
    return probeNode && probeNode->m_nPlies < stopPlies;
}

// A narrow second loop passes over a quiet reply unless it brings a pawn to a
// safe square or, with the surround heuristic, lets the king reach open space.
bool IsQuietReplyWorthProbing(const TChessboard& node, TChessboard& child, const TMove& reply) {
    if (IsOfficerKind(node.m_aBoard[reply.to & 63]) || IsPromotion(reply) || IsLastMoveByUnblockFigure(child))
        return true;
    const int to = reply.to & 63;
    const uint8_t code = child.m_aBoard[to];
    if ((code & ~BLOCKED_PAWN_MARK) == BP && IsSquareSafeForBlack(child, FileOf(to), RankOf(to)) != 0) return true;
    return (node.m_nHeuristics & SH_ASSERTBLACKKINGSURROUNDED) && code == BK &&
           CanBlackKingWalkToOpenSquare(child, 2, child.m_chBlackKingFile, child.m_chBlackKingRank);
}

} // namespace

bool IsDefenceProbePassOpen(const TChessboard& node, bool bShallowOrNested) {
    if (node.m_nHeuristics == 0 || node.m_nRelaxStage > 1) return false;
    if (bShallowOrNested) {
        if (node.m_nPlies < 12) return false;
        if (node.m_nRootPlies - node.m_nPlies >= 10) {
            const int officers = WhiteOfficers(node) + BlackOfficers(node);
            if (officers > 1 || !node.m_pPrev || !HasLatePromotionOrOfficerCapture(node)) return false;
        }
    }
    if (node.m_nRootPlies < 12 || node.m_nPlies < 10) return false;
    const TSearchData* sd = node.m_pSearchData;
    if (sd->m_nQuickerMateNesting != 0 || sd->m_nShortMateNesting != 0) return false;
    if (node.m_nHeuristics & SH_ONECOLORPLAYPOSSIBLE) {
        const int bits = node.m_nColorPlay & 3;
        if (bits != 0 && bits != 3) return false;
    }
    return true;
}

bool IsSecondProbeLoopSkipped(const TChessboard& node) {
    const TSearchData& sd = *node.m_pSearchData;
    if (node.m_nPlies < 14 || sd.m_nOrderingNesting != 0) return true;
    if (node.m_nHeuristics & (SH_SWEEPINGWHITEROOK | SH_ONECOLORPLAYPOSSIBLE | SH_ZUGZWANGTRIANGLES |
                              SH_USEBLOCKBLACKPAWNSLEVEL | SH_SEASNAKE))
        return true;
    return (node.m_nHeuristics & SH_FINDFORCEDMATE) && sd.m_bFFMPreliminary == 0 && sd.m_nVerifyHeuristics <= 0 &&
           sd.m_bFFMCustom == 0;
}

bool IsBroadProbeMode(const TChessboard& node) {
    const uint8_t* c = node.m_aPieceCounts;
    if (node.m_nRootPlies - node.m_nPlies < 9 && c[CNT_WQ] == 0 && c[CNT_WR] == 0) {
        const int blackHeavy = c[CNT_BQ] + c[CNT_BR];
        const int minors = c[CNT_WB] + c[CNT_BB] + c[CNT_WN] + c[CNT_BN];
        if (blackHeavy == 0 || (blackHeavy == 1 && minors < 7)) return true;
    }
    TChessboard* P = node.m_pPrev;
    if (!P) return false;
    const TChessboard* PP = P->m_pPrev;
    if (!PP) return false;
    const bool surround = IsSurroundCase(node);
    if (TookSignificantPiece(*P, *PP, surround)) return true;
    if (IsPromotion(P->m_LastMove)) return true;
    TChessboard* PPP = PP->m_pPrev;
    if (!PPP || !PPP->m_pPrev) return false;
    return PP->m_chBlackCheck != -1 && TookSignificantPiece(*PPP, *PPP->m_pPrev, surround);
}

template <EDefenceKind Kind, bool bLogMoves>
int RunDefenceProbePass(TDefenceFrame& frame, bool bShallowOrNested, int n) {
    if constexpr (Kind == EDefenceKind::ForcedMate) return n;
    TChessboard& node = *frame.m_pNode;
    TSearchData& sd = *node.m_pSearchData;
    const TMove* moves = frame.m_pMoves;
    if (!IsDefenceProbePassOpen(node, bShallowOrNested)) return n;

    // What a probe that answered r does: log the reply, (first loop) end on
    // a hand-over aimed here, copy the depth mark up after an interrupted
    // search, and in the FindMate kind end the node. 0: go on.
    auto answer = [&](TChessboard& child, const TMove& slot, int r, bool handOverEnds) -> int {
        if constexpr (bLogMoves) LogMoveLine(child, slot, true);
        if (r == 3 && handOverEnds && EndsOnHandOver(node)) return -3;
        const int verdict = VerdictResult(frame, r);
        return Kind == EDefenceKind::FindMate ? verdict : 0;
    };

    sd.m_nShortMateDepth = 0;
    for (int i = 1; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = moves[i]; // the move-maker overwrites the score byte
        if (MakeBlackMove(child, reply, 0) <= 0) continue;
        const int r = ProbeShortMateAfterDefence(child);
        if (r == 0) continue;
        if (const int end = answer(child, moves[i], r, true)) return end;
    }

    if (IsSecondProbeLoopSkipped(node)) return n;
    const bool broad = IsBroadProbeMode(node);
    const int M = node.m_nPlies < 21 || (node.m_nHeuristics & SH_FINDFORCEDMATE) ? 6 : 8;
    const int s = int16_t(sd.m_nShortMateDepth) + 2;
    if (s > M) return n;
    for (int i = s == M ? 1 : 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = moves[i];
        if (MakeBlackMove(child, reply, 0) <= 0) continue;
        if (!broad && !IsQuietReplyWorthProbing(node, child, moves[i])) continue;
        if (FindLoadedGlobalRegister(child)) continue;
        const int r = FindShortMateUpTo(child, s, M, true);
        if (r == 0) continue;
        if (const int end = answer(child, moves[i], r, false)) return end;
    }
    return n;
}

template int RunDefenceProbePass<EDefenceKind::FindMate, false>(TDefenceFrame&, bool, int);
template int RunDefenceProbePass<EDefenceKind::FindMate, true>(TDefenceFrame&, bool, int);
template int RunDefenceProbePass<EDefenceKind::BestDefence, false>(TDefenceFrame&, bool, int);
template int RunDefenceProbePass<EDefenceKind::BestDefence, true>(TDefenceFrame&, bool, int);
template int RunDefenceProbePass<EDefenceKind::ForcedMate, false>(TDefenceFrame&, bool, int);
template int RunDefenceProbePass<EDefenceKind::ForcedMate, true>(TDefenceFrame&, bool, int);
