#include "forcedmate/level/level_steps.h"

#include "forcedmate/level/forced_mate_level.h"

#include "chess/board/castling.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mobility/unblocked_figures.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "globalreg/engine_progress.h"
#include "platform/system.h"
#include "problems/thread_ordinals.h"
#include "search/findmate/findmate_levels.h"
#include "search/findmate/quicker_mate.h"
#include "search/findmate/register_access.h"
#include "search/forced_mate_lists/mode_lists.h"
#include "search/probes/rook_moves_near_king.h"

namespace ffm_level {

using findmate::TControlOutcome;

int8_t ShortBudgetMate(TChessboard& node, uint16_t budget) {
    const uint16_t k = budget < node.m_nPlies ? budget : node.m_nPlies;
    if (k != 3) return IsMateInOne(node) ? 1 : 0;
    if (IsMateInOne(node)) return 1;
    if (node.m_nPlies <= 3) return FindMateInTwoCached(node) ? 1 : 0;
    // The copy stands in for the node: tests that walk the line see the node's line.
    TChessboard& copy = *NextStackRecord(node);
    copy = node;
    copy.m_nPlies = 3;
    return FindMateInTwoCached(copy) ? 1 : 0;
}

int8_t ProbeAtEntry(TChessboard& node, uint16_t budget, uint32_t entryHeuristics) {
    if (node.m_nRootPlies <= 9) return kGoOn;
    if (node.m_pPrev && !IsPositionDeterminedByBoard(node)) return kGoOn;
    const uint16_t p = budget < node.m_nPlies ? budget : node.m_nPlies;
    switch (findmate::ProbeTemporaryRegister(node, p, 0)) {
    case findmate::REG_ANSWER_MATE:
        return 1;
    case findmate::REG_ANSWER_NO_MATE:
        return 0;
    case findmate::REG_ANSWER_DOUBTFUL:
        // A no-mate under this very word ends a restricted pass only.
        return (entryHeuristics & SH_FINDFORCEDMATE) && node.m_nRelaxStage < 2 ? int8_t(0) : kGoOn;
    default:
        return kGoOn;
    }
}

int8_t StoreMateAndReturn(TChessboard& node, uint16_t bound) {
    const TSearchData& sd = *node.m_pSearchData;
    uint16_t count = bound < node.m_nPlies ? bound : node.m_nPlies;
    if (sd.m_bAdditionalMovesUsed) count = uint16_t(count + 2 * sd.m_shAdditionalMoves);
    if (node.m_nRootPlies <= 9 || node.m_nPlies < 3) return 1;
    TChessProblem* p = node.m_pProblem;
    if (p->m_nControl.load(std::memory_order_relaxed) >= 2 &&
        findmate::AimsAt(p->m_shControlThreadNo.load(std::memory_order_relaxed), sd.m_shThreadNo))
        return 1;
    if (findmate::Abandoned(sd) || sd.m_nAbandonCount.load(std::memory_order_relaxed) != 0) return 1;
    if (node.m_pPrev && !IsPositionDeterminedByBoard(node)) return 1;
    findmate::StoreMate(node, count);
    return 1;
}

void ReportProgress(TChessboard& node) {
    if (EngineProgressCallback progress = GetEngineProgressCallback()) progress(&node, nullptr);
    node.m_pSearchData->m_nLastProgressTick = platform::TickCount64();
}

void RelaxForQuickerMateLookups(TChessboard& node, int8_t verify) {
    TSearchData& sd = *node.m_pSearchData;
    uint32_t w = node.m_nHeuristics;
    if (verify == 0) {
        w = 0;
    } else {
        w &= ~uint32_t(SH_FINDFORCEDMATE);
        if (sd.m_bFFMCustom) w &= ~uint32_t(SH_ASSERTBLACKKINGSURROUNDED);
        if (verify < 0 && (w & SH_KEEPKINGONTHEEDGE)) {
            const uint8_t* n = node.m_aPieceCounts;
            bool replace;
            if (sd.m_bEdgeStrict) {
                sd.m_bEdgeStrict = 0;
                replace = SideOfficers(node, true) == 2 && n[CNT_WQ] == 1 && n[CNT_WB] == 1;
            } else {
                replace = n[CNT_WQ] == 0 && n[CNT_WR] <= 1 && SideOfficers(node, true) >= 4 &&
                          KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()) > 2;
            }
            if (replace) w = (w & ~uint32_t(SH_KEEPKINGONTHEEDGE)) | SH_ASSERTBLACKKINGSURROUNDED;
        }
    }
    node.m_nHeuristics = w;
    findmate::RecomputeSubproblemKey(node);
}

namespace {

bool LookForQuickerMateUpTo(TChessboard& node, int depth) {
    switch (depth) {
    case 3:
        return LookForQuickerMate<3>(&node);
    case 7:
        return LookForQuickerMate<7>(&node);
    case 9:
        return LookForQuickerMate<9>(&node);
    case 11:
        return LookForQuickerMate<11>(&node);
    case 13:
        return LookForQuickerMate<13>(&node);
    default:
        return LookForQuickerMateByDepth(&node, uint16_t(depth));
    }
}

// The depth (9, 11 or 13) of the depth-9 members' lookup at 13 plies or more:
// deeper after a repetition, right after White took the queen, or when White
// can win a checking queen; 11 in any other check and after the black king
// left a corner diagonally on the first reply.
int DepthNineChoice(TChessboard& node, bool repeated) {
    if (repeated) return 13;
    if (node.m_aPieceCounts[CNT_BQ] == 0 && node.m_nPlies != node.m_nRootPlies && PreviousMoveTookQueen(node))
        return 13;
    const int check = node.m_chWhiteCheck;
    if (check >= 0 && check < 64 && node.m_aBoard[check] == BQ) {
        const int f = check & 7, r = check >> 3;
        uint8_t list[32];
        uint8_t count = ListWhiteAttackersOfSquare2(node, f, r, list);
        if (node.m_nHeuristics & SH_SWEEPINGWHITEROOK) KeepWhiteRookSquares(node, list, &count);
        if (count == 0) return 11;
        const uint8_t picked = PickLeastValuablePiece(node, count, list);
        if (picked == 255) return 11;
        if (PieceValue(node.m_aBoard[picked & 63]) < 9) return 13;
        uint8_t capturer = 0;
        if (FindBlackCapturer(node, f, r, capturer)) return 11;
        if (count > 1) return 13;
        return KingDistance(node.BlackKingSquare(), check) > 1 ? 13 : 11;
    }
    if (check != -1) return 11;
    const TMove& last = node.m_LastMove;
    const int from = last.from, to = last.to;
    if (node.m_nPlies + 2 == node.m_nRootPlies && (from == 0 || from == 7 || from == 56 || from == 63) &&
        node.m_aBoard[to] == BK && (to & 7) != 0 && (to & 7) != 7 && to > 8 && to < 55)
        return 11;
    return 9;
}

} // namespace

bool LookForQuickerMateOfDepth(TChessboard& node, uint16_t budget, int16_t depth, bool repeated,
                               uint16_t& found) {
    const uint16_t p = node.m_nPlies;
    if (budget <= 15) {
        uint16_t d = uint16_t(budget - 2);
        if (p < d) d = p;
        if (d > 11) d = 11;
        found = d;
        return LookForQuickerMateByDepth(&node, d);
    }
    if (p == 11) {
        found = 11;
        return LookForQuickerMate<11>(&node);
    }
    if (depth == 9 && p >= 13) {
        const int d = DepthNineChoice(node, repeated);
        found = uint16_t(d);
        if (LookForQuickerMateUpTo(node, d)) return true;
        if (d == 9 && p > 15 && TryRookMovesNextToBlackKing(node)) {
            found = 11;
            return true;
        }
        return false;
    }
    found = p < uint16_t(depth) ? p : uint16_t(depth);
    return LookForQuickerMateUpTo(node, depth);
}

bool QueenCaptureFallbackApplies(const TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    if (!parent || !parent->m_pPrev) return false;
    const TChessboard& grand = *parent->m_pPrev;
    const int square = parent->m_LastMove.to;
    if (grand.m_aBoard[square] != BQ) return false;
    if (int(node.m_nRootPlies) - int(node.m_nPlies) > 2 && CameFromBlackPawn(grand, square)) return false;
    return node.m_pSearchData->m_bHeuristicFallback != 0;
}

TControlOutcome HandleControlBeforeMove(TChessboard& node, TMove* moves, uint8_t count, int& i) {
    TChessProblem* p = node.m_pProblem;
    TSearchData& sd = *node.m_pSearchData;
    for (;;) {
        const bool controlled =
            (p->m_nControl.load(std::memory_order_relaxed) != 0 &&
             findmate::AimsAt(p->m_shControlThreadNo.load(std::memory_order_relaxed), sd.m_shThreadNo)) ||
            sd.m_nSuspendState.load(std::memory_order_relaxed) != 0;
        if (!controlled) return TControlOutcome::Go;
        if (findmate::StopApplies(node) || findmate::Abandoned(sd)) return TControlOutcome::ReturnNoMate;
        // The reading that confirmed the hand-over is the one acted on: a pause
        // set since must not hold the level in the FindMate family's longer sleeps.
        if (findmate::HandOverApplies(node))
            return findmate::HandleConfirmedHandOver(node, moves, count, i, false);
        findmate::WaitOnControl(node, 10);
    }
}

namespace {

// A skip order, aimed at this thread or its subtree, whose ply lies below the node.
bool SkipBelowNodePending(TChessboard& node) {
    const TChessProblem* p = node.m_pProblem;
    if (p->m_nControl.load(std::memory_order_relaxed) != 2) return false;
    const int16_t target = p->m_shControlThreadNo.load(std::memory_order_relaxed);
    if (!findmate::AimsAt(target, node.m_pSearchData->m_shThreadNo) && !IsThreadInControlRange(node, target))
        return false;
    return int(p->m_shSkipPlyBound.load(std::memory_order_relaxed)) < int(node.m_nPlies);
}

} // namespace

void ReleaseSkipAfterChild(TChessboard& node) {
    if (!SkipBelowNodePending(node)) return;
    TChessProblem* p = node.m_pProblem;
    TControlLockGuard lock(p);
    // Asked again under the lock: a skip set meanwhile for another part of
    // the tree is not this one to withdraw.
    if (SkipBelowNodePending(node)) {
        p->m_shControlThreadNo.store(p->m_shSavedControlThreadNo, std::memory_order_relaxed);
        p->m_nControl.store(p->m_nSavedControl, std::memory_order_relaxed);
    }
}

TModeThreeRetry::TModeThreeRetry(TChessboard& afterReply)
    : m_Sd(*afterReply.m_pSearchData), m_nMode(m_Sd.m_nFFMMode) {
    m_Sd.m_nFFMMode = 3;
    findmate::RecomputeSubproblemKey(afterReply);
}

TModeThreeRetry::~TModeThreeRetry() {
    m_Sd.m_nFFMMode = m_nMode;
}

int8_t RetryInModeThree(TChessboard& afterReply, uint16_t n, int8_t (*level)(TChessboard*, uint16_t)) {
    TModeThreeRetry retry(afterReply);
    return level(&afterReply, n);
}

int8_t ResultAfterNoMate(TChessboard& node, uint16_t n) {
    const TChessProblem* problem = node.m_pProblem;
    if (!problem) {
        // Only the short mates were tried: a longer budget stays open.
        const uint16_t budget = Budget(n);
        return (budget < node.m_nPlies ? budget : node.m_nPlies) > 3 ? -1 : 0;
    }
    const TSearchData& sd = *node.m_pSearchData;
    const bool cut =
        (problem->m_nControl.load(std::memory_order_relaxed) >= 2 &&
         findmate::AimsAt(problem->m_shControlThreadNo.load(std::memory_order_relaxed), sd.m_shThreadNo)) ||
        findmate::Abandoned(sd);
    return cut ? -1 : 0;
}

bool RescueReplyByFindMate(TChessboard& node, TChessboard& afterWhite, TChessboard& afterReply,
                           bool logMoves) {
    TChessboard& R = afterReply;
    if (R.m_nPlies < 3) return false;
    const bool tookQueen =
        node.m_aBoard[afterWhite.m_LastMove.to] == BQ && afterWhite.m_aPieceCounts[CNT_BQ] == 0;
    if (!tookQueen && !AreBlackPiecesBlockedAfterCapture(afterWhite)) return false;
    const uint8_t* n = R.m_aPieceCounts;
    if (n[CNT_WQ] + n[CNT_WR] == 0) return false;
    const int near = KingDistance(R.WhiteKingSquare(), R.BlackKingSquare()) <= 3 ? 1 : 0;
    if (SideOfficers(R, true) + near < 3) return false;
    const int blackOfficers = SideOfficers(R, false);
    if (blackOfficers >= 2 || (blackOfficers == 1 && CanSomeBlackPieceMove(R))) return false;

    auto findMate = [&] {
        return (logMoves ? FindMateLevel<0, true>(&R, true) : FindMateLevel<0, false>(&R, true)) > 0;
    };
    R.m_nHeuristics &= ~uint32_t(SH_FINDFORCEDMATE);
    if (n[CNT_WQ] + n[CNT_WR] > 1 && node.m_nPlies > 13) R.m_nHeuristics |= SH_SKIPWORSTWHITEMOVES;
    findmate::RecomputeSubproblemKey(R);
    if (findMate()) return true;

    constexpr uint32_t kConfining =
        SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGWITHINEXTEDGE | SH_KEEPKINGONTHEEDGE;
    if (!(R.m_nHeuristics & kConfining)) return false;
    R.m_nHeuristics = (R.m_nHeuristics & ~kConfining) | SH_DONTLETPROMOTEDFIGUREMOVE | SH_SAVEQUEENROOK;
    uint8_t index = 255;
    if (blackOfficers) {
        int square = 255;
        for (int s = 0; s < 64 && square == 255; ++s)
            if (IsBlackOfficer(R.m_aBoard[s])) square = s; // a blocked pawn's code is higher, yet no officer
        // Counts that show an officer no square holds list nothing.
        if (square < 64) index = AddUnblockedFigureSquare(R, square);
    }
    findmate::RecomputeSubproblemKey(R);
    const bool mated = findMate();
    if (index < 128) RemoveFigureSquareAt(R, index, nullptr);
    return mated;
}

bool LivesInSideBlock(const TChessboard& node) {
    const TChessboard* block = node.m_pSearchData->m_pSideBlock;
    return block && &node >= block && &node < block + 13;
}

} // namespace ffm_level
