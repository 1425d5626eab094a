#include "search/defence/ordering/reply_head.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/check_answers.h"
#include "problems/problem.h"
#include "search/defence/king_zone_tests.h"
#include "search/defence/promotion_tests.h"
#include "search/defence/ordering/reply_reporting.h"
#include "search/defence/short_threat_searches.h"
#include "search/findmate/repetition.h"
#include "search/heuristics/branches/position_test.h"
#include "services/moves_log.h"

namespace {

constexpr int8_t kRepeatedReplyScore = -128;

// The ply count of an earlier position counts for a repetition (a node
// outside a problem has no line bound: nothing counts), with the same side
// to move.
bool RepetitionCounts(const TChessboard& earlier, const TChessboard& later) {
    const uint16_t p = earlier.m_nPlies;
    return IsRepetitionPlyCount(p, later.m_pProblem) && ((p ^ later.m_nPlies) & 1) == 0;
}

// The distance of the repetition: plies between the child and the earlier
// position, or inside a quicker-mate search (where the ply counts of the
// line need not step by one) the parent steps from the child up to the
// first node with the earlier position's plies; -1 when there is none.
int RepetitionDistance(const TChessboard& child, uint16_t earlierPlies) {
    if (child.m_pSearchData->m_nQuickerMateNesting == 0) return int(earlierPlies) - int(child.m_nPlies);
    int steps = 0;
    for (const TChessboard* x = &child; x; x = x->m_pPrev, ++steps)
        if (x->m_nPlies == earlierPlies) return steps;
    return -1;
}

} // namespace

// The checking reply is worth the mating-net searches: a double check; or a
// single check by a black queen close to the white king, or with the white
// king short of flights, that does not leave the checker to be taken (a
// checking capture is never excused that way).
static bool MatingNetApplies(TChessboard& node, TChessboard& child, const TDefenceReplyInfo& reply) {
    const int q = child.m_chWhiteCheck;
    if (q == 64) return true;
    const bool closeQueen = child.m_aBoard[q] == BQ && KingDistance(node.WhiteKingSquare(), q) <= 2;
    if (!closeQueen && CountWhiteKingFlights(node) > 3) return false;
    if (reply.m_chCapturedKind == 0 && CanWhiteTakeOnSquare(child, FileOf(q), RankOf(q))) return false;
    return true;
}

const TChessboard* FindRepeatedAncestor(const TChessboard& child) {
    const TChessboard* earlier = FindNearestEarlierPosition(child);
    return earlier && RepetitionCounts(*earlier, child) ? earlier : nullptr;
}

const TChessboard* FindLineNodeWithPlies(const TChessboard& node, uint16_t plies) {
    const TSearchData& sd = *node.m_pSearchData;
    // The stack record above holds the node of that ply count when the line
    // runs on the stack; its index is bounded by the stack.
    if (plies >= 14 && plies + 1 < kStackRecords && sd.m_pStack && sd.m_pStack[plies + 1].m_nPlies == plies)
        return &sd.m_pStack[plies + 1];
    for (const TChessboard* x = &node; x; x = x->m_pPrev)
        if (x->m_nPlies == plies) return x;
    return nullptr;
}

template <EDefenceKind Kind>
EReplyStep JudgeReplyRepetition(TDefenceFrame& frame, TChessboard& child, TMove& slot) {
    TChessboard& node = *frame.m_pNode;
    const TSearchData& sd = *frame.m_pSearchData;
    const TChessProblem* problem = node.m_pProblem;
    const bool quiet = node.m_nRelaxStage >= 2 || (problem && problem->m_bSafeMode.load(std::memory_order_relaxed) != 0);
    if (quiet && node.m_nPlies < 14) return EReplyStep::GoOn;
    if (!frame.m_EarlierPositions.Collected()) frame.m_EarlierPositions.Collect(node);
    const TChessboard* earlier = frame.m_EarlierPositions.Nearest(child);
    if (!earlier || !RepetitionCounts(*earlier, child)) return EReplyStep::GoOn;
    const uint16_t pa = earlier->m_nPlies;
    const int distance = RepetitionDistance(child, pa);
    if (quiet && (distance >= 5 || sd.m_nQuickerMateNesting != 0) && node.m_nPlies < 16) {
        // Far back, or inside a quicker-mate search: only a third occurrence counts.
        const TChessboard* again = FindLineNodeWithPlies(node, pa);
        if (!again || FindRepeatedAncestor(*again) == nullptr) return EReplyStep::GoOn;
    }
    if (quiet && distance >= 5) {
        // Searched first, and not scored.
        slot.score = uint8_t(kRepeatedReplyScore);
        return EReplyStep::NextReply;
    }
    OnRepeatingReply<Kind>(frame, slot, !quiet, distance);
    return NoteRepetition(frame, pa);
}

template <EDefenceKind Kind, bool bLogMoves>
EReplyStep JudgeCheckingReply(TDefenceFrame& frame, TChessboard& child, TMove& slot, const TDefenceReplyInfo& reply) {
    TChessboard& node = *frame.m_pNode;
    if (!CanWhiteParryCheck(child)) {
        // The reporting leaves the FindMate kind's line to the head.
        if constexpr (bLogMoves && Kind == EDefenceKind::FindMate) LogMoveLine(child, slot, true);
        if (int result = OnMatingReply<Kind, bLogMoves>(frame, slot)) {
            frame.m_nResult = result;
            return EReplyStep::EndCall;
        }
    }
    if (node.m_nPlies >= 17 && MatingNetApplies(node, child, reply)) {
        bool net = !HasWhiteMoveSafeFromChecks(child);
        if (!net && node.m_nPlies >= 29 && CountWhiteKingFlights(node) < 3) net = !HasWhiteMoveAgainstBlackMate(child);
        if (net) {
            if constexpr (bLogMoves && Kind == EDefenceKind::FindMate) LogMoveLine(child, slot, true);
            if (int result = OnMatingReply<Kind, bLogMoves>(frame, slot)) {
                frame.m_nResult = result;
                return EReplyStep::EndCall;
            }
        }
    }
    return EReplyStep::GoOn;
}

template EReplyStep JudgeReplyRepetition<EDefenceKind::FindMate>(TDefenceFrame&, TChessboard&, TMove&);
template EReplyStep JudgeReplyRepetition<EDefenceKind::BestDefence>(TDefenceFrame&, TChessboard&, TMove&);
template EReplyStep JudgeReplyRepetition<EDefenceKind::ForcedMate>(TDefenceFrame&, TChessboard&, TMove&);
#define CHECKING_REPLY_DEFINE(K, L)                                                                          \
    template EReplyStep JudgeCheckingReply<K, L>(TDefenceFrame&, TChessboard&, TMove&, const TDefenceReplyInfo&);
CHECKING_REPLY_DEFINE(EDefenceKind::FindMate, false)
CHECKING_REPLY_DEFINE(EDefenceKind::FindMate, true)
CHECKING_REPLY_DEFINE(EDefenceKind::BestDefence, false)
CHECKING_REPLY_DEFINE(EDefenceKind::BestDefence, true)
CHECKING_REPLY_DEFINE(EDefenceKind::ForcedMate, false)
CHECKING_REPLY_DEFINE(EDefenceKind::ForcedMate, true)
#undef CHECKING_REPLY_DEFINE
