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

// The repetition judgement of a reply whose child may repeat an earlier
// position: GoOn when no repetition that counts is found. Apart from the
// head's common path, which meets few repetitions.
namespace {

template <EDefenceKind Kind>
[[gnu::noinline]] EReplyStep JudgeRepetition(TDefenceFrame& frame, TChessboard& child, TMove& slot) {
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

// The checking reply of a deep node: EndCall (frame.m_nResult set) when it
// mates White or nets White's king and that ends the call, else GoOn.
template <EDefenceKind Kind, bool bLogMoves>
[[gnu::noinline]] EReplyStep JudgeCheckingReply(TDefenceFrame& frame, TChessboard& child, TMove& slot,
                                                const TDefenceReplyInfo& reply) {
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

} // namespace

template <EDefenceKind Kind, bool bSmall, bool bLogMoves>
EReplyStep RunReplyHead(TDefenceFrame& frame, TChessboard& child, TMove& slot, TDefenceReplyInfo& reply,
                        bool lightAnalysis) {
    TChessboard& node = *frame.m_pNode;

    reply.m_pSlot = &slot;
    reply.m_Move = slot;
    reply.m_pChild = frame.m_pChild = &child;
    reply.m_chHeuristicsVerdict = 0;
    const TMove& m = reply.m_Move;
    reply.m_chMovedPiece = node.m_aBoard[m.from];
    reply.m_chCapturedKind = m.from == m.to ? 0 : uint8_t(node.m_aBoard[m.to] & KIND_MASK);

    // Repetitions. In safe mode and in the pass without heuristics shallow
    // nodes are not looked at.
    if (frame.m_bChildMayRepeat) {
        const EReplyStep step = JudgeRepetition<Kind>(frame, child, slot);
        if (step != EReplyStep::GoOn) return step;
    }

    // A check that White cannot meet, or that leaves White's king in a mating net.
    if constexpr (!bSmall) {
        if (child.m_chWhiteCheck != -1 && !lightAnalysis) {
            if (JudgeCheckingReply<Kind, bLogMoves>(frame, child, slot, reply) == EReplyStep::EndCall)
                return EReplyStep::EndCall;
        }
    }

    // The special heuristics, or in the ForcedMate kind the surrounded-king cut.
    uint8_t r = 0;
    if constexpr (Kind == EDefenceKind::ForcedMate) {
        r = uint8_t(RunSurroundedKingCut(frame, child, &slot, bLogMoves));
    } else {
        if (node.m_nRelaxStage < 2) r = TestSpecialHeuristics<bLogMoves>(child, &slot);
    }
    if (r != 0) {
        if (int result = OnHeuristicsVerdict<Kind, bLogMoves>(frame, slot, r)) {
            frame.m_nResult = result;
            return EReplyStep::EndCall;
        }
    }
    if constexpr (Kind != EDefenceKind::ForcedMate) reply.m_chHeuristicsVerdict = r == 255 ? 255 : 0;

    // A repetition deferred by an earlier reply: the rest of the pass is only judged.
    if (frame.m_bRepetitionSeen) return EReplyStep::NextReply;

    reply.m_chFromFile = uint8_t(FileOf(m.from));
    reply.m_chFromRank = uint8_t(RankOf(m.from));
    reply.m_chToFile = uint8_t(FileOf(m.to));
    reply.m_chToRank = uint8_t(RankOf(m.to));
    const int16_t start = reply.m_chHeuristicsVerdict == 255 ? -2 : 0;
    frame.m_shCoarse = start;
    frame.m_shFine = start;
    return EReplyStep::GoOn;
}

template EReplyStep RunReplyHead<EDefenceKind::FindMate, false, false>(TDefenceFrame&, TChessboard&, TMove&, TDefenceReplyInfo&, bool);
template EReplyStep RunReplyHead<EDefenceKind::FindMate, false, true>(TDefenceFrame&, TChessboard&, TMove&, TDefenceReplyInfo&, bool);
template EReplyStep RunReplyHead<EDefenceKind::ForcedMate, false, false>(TDefenceFrame&, TChessboard&, TMove&, TDefenceReplyInfo&, bool);
template EReplyStep RunReplyHead<EDefenceKind::ForcedMate, false, true>(TDefenceFrame&, TChessboard&, TMove&, TDefenceReplyInfo&, bool);
template EReplyStep RunReplyHead<EDefenceKind::BestDefence, false, true>(TDefenceFrame&, TChessboard&, TMove&, TDefenceReplyInfo&, bool);
template EReplyStep RunReplyHead<EDefenceKind::BestDefence, false, false>(TDefenceFrame&, TChessboard&, TMove&, TDefenceReplyInfo&, bool);
template EReplyStep RunReplyHead<EDefenceKind::FindMate, true, false>(TDefenceFrame&, TChessboard&, TMove&, TDefenceReplyInfo&, bool);
template EReplyStep RunReplyHead<EDefenceKind::FindMate, true, true>(TDefenceFrame&, TChessboard&, TMove&, TDefenceReplyInfo&, bool);
template EReplyStep RunReplyHead<EDefenceKind::ForcedMate, true, false>(TDefenceFrame&, TChessboard&, TMove&, TDefenceReplyInfo&, bool);
