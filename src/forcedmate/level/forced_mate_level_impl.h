// The body of the forced-mate search level template, for the units that
// instantiate its members (forced_mate_level*.cpp); nothing else includes it.
// The members are split over several units so that none grows too heavy to
// compile.
#pragma once
#include "forcedmate/level/forced_mate_level.h"

#include <algorithm>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "problems/solving_control.h"
#include "chess/predicates/checks/white_checking_play.h"
#include "chess/predicates/mobility/unblocked_figures.h"
#include "chess/predicates/move_lists/move_list_services.h"
#include "forcedmate/level/level_steps.h"
#include "forcedmate/level/spawner.h"
#include "search/defence/ordering/sort_defence_moves.h"
#include "search/findmate/level_support.h"
#include "search/findmate/multithreading_level.h"
#include "search/findmate/repetition.h"
#include "search/forced_mate_lists/mode_lists.h"
#include "search/forced_mate_lists/repetition_test.h"
#include "search/ordering/sort_white_moves.h"
// Up to the solving driver: the moves log is its file, the log-on members write to it.
#include "services/moves_log.h"

namespace ffm_level {

using findmate::TControlOutcome;

constexpr bool IsEntry(const FfmKey& k) {
    return k.depth < 0;
}
// The analysers' levels: no register probe at entry, no thread split.
constexpr bool IsAnalyser(const FfmKey& k) {
    return k.depth == 7;
}
constexpr bool HasLookups(const FfmKey& k) {
    return k.depth > 0;
}
constexpr bool HasProgressReport(const FfmKey& k) {
    return k.depth == 9 || k.depth == 3 || k.depth == 7;
}

// The compiled bodies of a member's partners (ffm_key.h); their run-time
// values go down with the call, see PartnerFlags.
constexpr FfmKey ChildKey(const FfmKey& k) {
    return CompiledKey(ChildMemberOf(k));
}
constexpr FfmKey ModeThreeKey(const FfmKey& k) {
    return CompiledKey(ModeThreeFallbackOf(k));
}
constexpr FfmKey QueenCaptureKey(const FfmKey& k) {
    return CompiledKey(QueenCaptureMemberOf(k));
}

template <FfmKey K> class TForcedMateLevel {
    static_assert(K == CompiledKey(K), "the register and queen-move values are run-time values");

  public:
    TForcedMateLevel(TChessboard& node, uint16_t n, TFfmRunFlags flags)
        : P(node), sd(*node.m_pSearchData), n(IsEntry(K) ? uint16_t(0x7FFF) : n), B(Budget(this->n)),
          p(node.m_nPlies), m_nEntryHeuristics(node.m_nHeuristics), m_bUseTempRegister(flags.useTempRegister),
          m_bLimitDepthAfterQueenMove(flags.limitDepthAfterQueenMove), m_nSkipEpoch(SkipEpochAtStart(node.m_pProblem)),
          m_Published(sd, p) {}

    int8_t Run();

  private:
    TChessboard& P;
    TSearchData& sd;
    const uint16_t n;
    const uint16_t B;
    const uint16_t p;
    const uint32_t m_nEntryHeuristics;
    // Without the register the level neither probes nor stores; with the
    // queen-move limit a queen move against a thin defence shortens the child.
    const bool m_bUseTempRegister;
    const bool m_bLimitDepthAfterQueenMove;
    // A skip since the level began may have made up a reply's answer: its mate is not stored then.
    const uint32_t m_nSkipEpoch;
    bool MayStoreMate() const { return m_bUseTempRegister && !SkippedSince(P.m_pProblem, m_nSkipEpoch); }
    // The node's ply entry names m_aMoves while the level runs.
    TPlyMovesLoan m_Published;
    bool m_bHandedOver = false;
    bool m_bRepeated = false, m_bGrandparentRepeated = false;
    uint8_t m_bKnightCycle = 0;
    TMove m_aMoves[kLevelListRoom];
    uint8_t m_nCount = 0;

    int8_t LookForQuickerMate();
    void BuildMoveList();
    int8_t SearchMoves();
    // kGoOn when White's move i fails, else the level's result.
    int8_t TryWhiteMove(int i);
    void Publish() { m_Published.Publish(m_nCount, m_aMoves); }
    bool MaySplit() const;
    TFfmRunFlags Flags() const { return TFfmRunFlags{m_bUseTempRegister, m_bLimitDepthAfterQueenMove}; }
    // The run-time values of a partner: `Partner` applied to this member's full key.
    template <FfmKey (*Partner)(const FfmKey&)> TFfmRunFlags PartnerFlags() const {
        return RunFlagsOf(Partner(WithRunFlags(K, Flags())));
    }
    TFfmRunFlags ChildFlags() const { return PartnerFlags<ChildMemberOf>(); }
    // A proven mate by White's move leading to `afterWhite`: stored, then
    // (log on) the mate line on that move.
    int8_t MateByMove(const TChessboard& afterWhite) {
        if (MayStoreMate()) StoreMateAndReturn(P, B);
        if constexpr (K.log) LogMoveResult(afterWhite, 1);
        return 1;
    }
    // No White move mates (or none was there to try).
    int8_t NoMateFound() {
        if constexpr (K.log) LogMoveResult(P, kLogDoubtful);
        return 0;
    }
};

template <FfmKey K> int8_t TForcedMateLevel<K>::Run() {
    // A handed-over list belongs to the first level of a thread only, also
    // when this level ends before it would use it.
    const uint8_t handedOver = sd.m_nHandOverFlag;
    sd.m_nHandOverFlag = 0;
    m_bHandedOver = handedOver != 0;
    // The dealt moves are copied now: the lookups and the orderings below
    // lend the hand-over fields to lists of their own.
    if (m_bHandedOver) {
        m_nCount = sd.m_nHandOverCount;
        std::copy_n(sd.m_pHandOverMoves, m_nCount, m_aMoves);
    }
    // A root asking about its listed moves alone: the exits that answer for
    // the node as a whole are left out.
    const bool listOnly = handedOver == kHandOverListedMovesOnly;

    if (listOnly && p < 3) return 0; // no reply of Black could be searched below
    if (!listOnly && (p <= 3 || B <= 3)) {
        const int8_t r = ShortBudgetMate(P, B);
        // A shorter budget than the plies left, not the position, ended the search.
        if constexpr (K.log) LogMoveResult(P, r == 1 || B >= p ? int(r) : kLogEndOfForcedMateDepth);
        return r;
    }
    // A node of no problem (a check made for the window side) has no register,
    // control or counters for a search: only the short mates answer for it.
    if (!P.m_pProblem) return listOnly ? int8_t(0) : ShortBudgetMate(P, 3);
    if constexpr (!IsAnalyser(K)) {
        if (m_bUseTempRegister && !listOnly) {
            const int8_t r = ProbeAtEntry(P, B, m_nEntryHeuristics);
            if (r != kGoOn) return r;
        }
    }
    if (p >= 13) {
        m_bRepeated = IsRepeatedIgnoringSquare(P);
        if (!m_bRepeated && int(P.m_nRootPlies) - int(p) >= 6 && P.m_pPrev && P.m_pPrev->m_pPrev)
            m_bGrandparentRepeated = IsRepeatedIgnoringSquare(*P.m_pPrev->m_pPrev);
    }
    if constexpr (HasProgressReport(K)) {
        if (p % 32 == 11 && (p == 11 || int(P.m_nRootPlies) - int(p) >= 11)) ReportProgress(P);
    }
    if constexpr (HasLookups(K)) {
        const int8_t r = LookForQuickerMate();
        if (r != kGoOn) return r;
    }
    if constexpr (HasQueenCaptureFallback(K.mode)) {
        if (QueenCaptureFallbackApplies(P) &&
            FindForcedMateLevelBody<QueenCaptureKey(K)>(&P, n, PartnerFlags<QueenCaptureMemberOf>()) != 0)
            return 1;
    }
    BuildMoveList();
    if (K.depth != 0 && (B < p ? B : p) >= 13) {
        int answers = 0;
        uint8_t scratch = 0;
        m_nCount = uint8_t(SortWhiteMoves(&P, m_nCount, m_aMoves, answers, scratch, false, nullptr));
        if (answers && !listOnly) return 1;
    }
    if (MaySplit()) {
        const int8_t r = FindMateMultithreadingLevelFFM(&P, m_nCount, m_aMoves, WithRunFlags(K, Flags()));
        // Only a proven mate of a thread is a mate; any other answer is none.
        if (r != LEVEL_START_FAILED) return r == 1 ? 1 : 0;
    }
    return SearchMoves();
}

template <FfmKey K> int8_t TForcedMateLevel<K>::LookForQuickerMate() {
    findmate::THeuristicsRestore restore(P);
    RelaxForQuickerMateLookups(P, K.verify);
    uint16_t depth = 0;
    const bool found = LookForQuickerMateOfDepth(P, B, K.depth, m_bRepeated || m_bGrandparentRepeated, depth);
    restore.Restore();
    if (!found) return kGoOn;
    if (MayStoreMate()) return StoreMateAndReturn(P, depth);
    return 1;
}

template <FfmKey K> void TForcedMateLevel<K>::BuildMoveList() {
    if constexpr (HasModeThreeFallback(K.mode)) m_bKnightCycle = IsRepetitionAfterKnightMoves(P, 8) ? 1 : 0;
    if (m_bHandedOver) return; // copied at entry
    const uint8_t flag = HasModeThreeFallback(K.mode) ? m_bKnightCycle : 0;
    auto ofKind = [&](uint8_t kind) {
        return K.verify == 1 ? GenerateFFMAttackerMoves(P, kind, m_aMoves, flag)
                             : GenerateMovesOfKind(P, kind, m_aMoves, flag);
    };
    if (m_bRepeated || m_bGrandparentRepeated) {
        m_nCount = ofKind(CandidateKind(K.mode, m_bRepeated, m_bGrandparentRepeated));
    } else if constexpr (K.mode == 0) {
        m_nCount = GenerateLegalWhiteMovesFiltered(P, m_aMoves);
    } else {
        m_nCount = GenerateFFMModeMoves<K.mode, K.verify == 1>(P, m_aMoves, flag);
    }
    // The doubtful line of an empty list names the forced-mate heuristic.
    if constexpr (K.log) {
        if (m_nCount == 0) sd.m_nDoubtfulReason = int32_t(SH_FINDFORCEDMATE);
    }
}

template <FfmKey K> bool TForcedMateLevel<K>::MaySplit() const {
    if constexpr (IsAnalyser(K)) return false;
    if (n <= 0x3FFF) return false;
    const TChessProblem* problem = P.m_pProblem;
    const int played = int(P.m_nRootPlies) - int(p);
    if (played / 2 > int(problem->m_nMultithreadingLevels) - 1) return false;
    if (sd.m_nQuickerMateNesting || sd.m_nShortMateNesting) return false;
    if (p == P.m_nRootPlies || m_bHandedOver || m_nCount <= 1) return false;
    if (sd.m_shTempoPlies != -1 || (P.m_nHeuristics & SH_ZUGZWANGTRIANGLES)) return false;
    if (sd.m_bInDefenceOrdering || sd.m_nOrderingNesting) return false;
    // A node in the side block belongs to a probe that borrowed it: its copies
    // in the workers' stacks would not be the node.
    if (LivesInSideBlock(P)) return false;
    return p >= 13 || (p >= 11 && (P.m_nFlags112 & findmate::F112_SPLIT_FROM_11_PLIES));
}

template <FfmKey K> int8_t TForcedMateLevel<K>::SearchMoves() {
    Publish();
    if (m_nCount == 0) return NoMateFound();
    for (int i = 0; i < m_nCount; ++i) {
        switch (HandleControlBeforeMove(P, m_aMoves, m_nCount, i)) {
        case TControlOutcome::ReturnNoMate:
            return 0;
        case TControlOutcome::ReturnMate:
            return 1;
        case TControlOutcome::Go:
            break;
        }
        Publish();
        const int8_t r = TryWhiteMove(i);
        if (r != kGoOn) return r;
    }
    return NoMateFound();
}

template <FfmKey K> int8_t TForcedMateLevel<K>::TryWhiteMove(int i) {
    TChessboard& W = ChildOnNextRecord(P);
    if (!MakeWhiteMove(W, m_aMoves[i])) return kGoOn;
    if constexpr (K.mode == 0) {
        if (W.m_chBlackCheck == -1) return kGoOn; // checks only
    }
    sd.m_aMoveIndex[p] = sd.m_aMoveIndex2[p] = uint8_t(i);
    if constexpr (K.log) LogMoveLine(W, m_aMoves[i], true);
    if (FindEarlierOccurrence(W)) return kGoOn;

    const bool check = W.m_chBlackCheck != -1;
    if (check && !BlackHasLegalMove(W)) return MateByMove(W);
    TMove replies[kLevelListRoom];
    int count = GenerateBlackReplies(W, replies);
    if (count > 1) {
        constexpr EDefenceKind kind = K.verify == 1 ? EDefenceKind::FindMate : EDefenceKind::ForcedMate;
        count = SortDefenceMoves<kind, false, K.log>(&W, count, replies);
        if (count < 0) return kGoOn;
    }
    TPlyMovesLoan publishedReplies(sd, W.m_nPlies);
    publishedReplies.Publish(uint8_t(count), replies);

    // The child's move allowance: after a queen move against a thin defence
    // of the inner squares the line gets 4 more moves at most.
    uint16_t childN = IsEntry(K) ? uint16_t(0x7FFE) : uint16_t(n - 1);
    if (m_bLimitDepthAfterQueenMove && W.m_aBoard[W.m_LastMove.to] == WQ && childN > 4 &&
        CountUnlistedBlackPieces(P) < 3)
        childN = 4;
    int made = 0;
    for (int j = 0; j < count; ++j) {
        TChessboard& R = ChildOnNextRecord(W);
        const int8_t res = MakeBlackMove(R, replies[j], 0);
        if (res == 0) continue;
        ++made;
        if (res < 0) return kGoOn;
        sd.m_aMoveIndex[W.m_nPlies] = sd.m_aMoveIndex2[W.m_nPlies] = uint8_t(j);
        if constexpr (K.log) LogMoveLine(R, replies[j], true);
        if (FindEarlierOccurrence(R)) return kGoOn; // Black escapes by repetition

        int8_t r = FindForcedMateLevelBody<ChildKey(K)>(&R, childN, ChildFlags());
        if constexpr (HasModeThreeFallback(K.mode)) {
            if (r == 0 && m_bKnightCycle) {
                TModeThreeRetry retry(R);
                r = FindForcedMateLevelBody<ModeThreeKey(K)>(&R, childN, PartnerFlags<ModeThreeFallbackOf>());
            }
        }
        ReleaseSkipAfterChild(P);
        if (r != 0) continue;
        // A rescued reply counts as mated and the loop goes on with the others.
        if (!RescueReplyByFindMate(P, W, R, K.log)) return kGoOn;
    }
    if (K.mode == 0 || check || made > 0) return MateByMove(W);
    return kGoOn; // stalemate, or every reply refused
}

} // namespace ffm_level

template <FfmKey B> int8_t FindForcedMateLevelBody(TChessboard* node, uint16_t n, TFfmRunFlags flags) {
    ffm_level::TForcedMateLevel<B> level(*node, n, flags);
    return level.Run();
}

// Explicit instantiation of the body of one member (with BRENVOLT_FFM_MEMBERS_* lists).
#define BRENVOLT_FFM_INSTANTIATE(key)                                                                        \
    template int8_t FindForcedMateLevelBody<CompiledKey(key)>(TChessboard*, uint16_t, TFfmRunFlags);
