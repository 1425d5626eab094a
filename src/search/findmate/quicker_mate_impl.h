// The body of the quicker-mate template; included by its instantiation file
// (and by tests that run it over a trial search of their own).
#pragma once
#include <algorithm>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "problems/problem.h"
#include "search/findmate/findmate_levels.h"
#include "search/findmate/level_support.h"
#include "search/findmate/pinned_rook_tempo.h"
#include "search/findmate/quicker_mate.h"
#include "search/findmate/quicker_mate_budget.h"

namespace quicker_mate_detail {

// The bookkeeping of one quicker-mate call: the nesting count is raised for
// the call; the outermost call records its node and plies and starts the
// saved and added moves at 0. Whatever ends the call (an answer or an
// exception), the node's plies and the two move counts go back to their
// values at entry (0 after the outermost call), and the nodes this thread
// counted meanwhile leave the node count (the trials never split, so they
// are all this thread's; other threads' nodes stay counted).
class TQuickerMateScope {
  public:
    // With restoreAnalysisCount the problem's second node counter (the
    // best-defence analysis') is put back too.
    explicit TQuickerMateScope(TChessboard* node, bool restoreAnalysisCount = false)
        : b(*node), sd(*node->m_pSearchData), problem(node->m_pProblem), m_Nesting(sd.m_nQuickerMateNesting),
          m_nOwnNodes(problem->m_nNodes.OwnCount()), m_nOwnNodes2(problem->m_nNodes2.OwnCount()),
          m_nCut(sd.m_shQuickerMateSavedMoves), m_nDepth(sd.m_shAdditionalMoves), m_nPlies(node->m_nPlies),
          m_bOutermost(sd.m_nQuickerMateNesting == 1), m_bRestoreNodes2(restoreAnalysisCount) {
        if (m_bOutermost) {
            sd.m_shQuickerMateSavedMoves = 0;
            sd.m_shAdditionalMoves = 0;
            sd.m_nQuickerMateRootPlies = m_nPlies;
            sd.m_pQuickerMateRoot = node;
        }
    }
    ~TQuickerMateScope() {
        // Most calls search nothing: no shared counter is written for them.
        if (problem->m_nNodes.OwnCount() != m_nOwnNodes) problem->m_nNodes.DiscountOwnSince(m_nOwnNodes);
        if (m_bRestoreNodes2 && problem->m_nNodes2.OwnCount() != m_nOwnNodes2)
            problem->m_nNodes2.DiscountOwnSince(m_nOwnNodes2);
        b.m_nPlies = m_nPlies;
        sd.m_shQuickerMateSavedMoves = m_bOutermost ? 0 : m_nCut;
        sd.m_shAdditionalMoves = m_bOutermost ? 0 : m_nDepth;
    }
    TQuickerMateScope(const TQuickerMateScope&) = delete;
    TQuickerMateScope& operator=(const TQuickerMateScope&) = delete;

    bool Outermost() const { return m_bOutermost; }
    uint16_t Plies() const { return m_nPlies; }

  private:
    TChessboard& b;
    TSearchData& sd;
    TChessProblem* problem;
    findmate::TNestingGuard m_Nesting;
    const uint64_t m_nOwnNodes, m_nOwnNodes2;
    const int16_t m_nCut, m_nDepth;
    const uint16_t m_nPlies;
    const bool m_bOutermost, m_bRestoreNodes2;
};

// The pinned-rook tempo manoeuvre may be tried from the node (plies left P).
inline bool TempoMayRun(const TChessboard& b, uint16_t P) {
    const TSearchData& sd = *b.m_pSearchData;
    return !(b.m_nRelaxStage > 1 || b.m_chWhiteCheck != -1 || sd.m_bZugzwangSearchActive ||
             P <= ((b.m_nFlags112 & F112_LONG_PROBLEM) ? 13 : 11) ||
             (b.m_nHeuristics & SH_SWEEPINGWHITEROOK));
}

// The tempo manoeuvre at the node's full plies, one nesting level lower. A
// quicker-mate search inside it may then count as outermost and record its
// own node; when the level is raised again the record of the search that
// still runs is put back. Its saved and added moves are not: the budget that
// follows sets the saved moves afresh, and added moves armed before the
// manoeuvre stay off after it, as a search that counts as outermost leaves
// them at its exit.
template <TQuickerMateTempo Tempo> bool TryTempo(TChessboard* node, uint16_t P) {
    TSearchData& sd = *node->m_pSearchData;
    node->m_nPlies = P;
    --sd.m_nQuickerMateNesting;
    struct TRaise {
        TSearchData& sd;
        TChessboard* const root;
        const uint16_t rootPlies;
        ~TRaise() {
            ++sd.m_nQuickerMateNesting;
            sd.m_pQuickerMateRoot = root;
            sd.m_nQuickerMateRootPlies = rootPlies;
        }
    } raise{sd, sd.m_pQuickerMateRoot, sd.m_nQuickerMateRootPlies};
    if constexpr (Tempo != nullptr)
        return Tempo(node);
    else
        return TryPinnedRookTempo<0>(node);
}

// A nested call adds the plies it saves to the added moves while they are in use.
inline void AddToNestedDepth(TSearchData& sd, int16_t cut) {
    sd.m_shQuickerMateSavedMoves = int16_t(sd.m_shQuickerMateSavedMoves + cut);
    if (sd.m_shAdditionalMoves != 0) sd.m_shAdditionalMoves = int16_t(sd.m_shAdditionalMoves + cut);
}

// The one-ply trial of a plain one-ply node (findmate::IsPlainOnePlyNode) as
// the attacker level would answer it, less the node count: the trial's scope
// would take the counted node back at once.
inline int8_t AnswerOnePlyTrial(TChessboard& b) {
    return IsMateInOne(b) ? findmate::RESULT_MATE : findmate::RESULT_NO_MATE;
}

// The attacker search of one budget i (plies left P at the node): the depth
// mark is carried over, the node searched with i plies and put back as it was.
template <TQuickerMateTrial Trial> int8_t SearchBudget(TChessboard* node, uint16_t P, int i, bool outermost) {
    TChessboard& b = *node;
    TSearchData& sd = *b.m_pSearchData;
    const TChessboard saved = b;
    const int16_t cut = int16_t((P - i) / 2);
    sd.m_aDepthMark[i + 1] = sd.m_aDepthMark[P + 1];
    b.m_nPlies = uint16_t(i);
    int8_t r;
    if constexpr (Trial != nullptr)
        r = Trial(node, true);
    else if (i == 1 && findmate::IsPlainOnePlyNode<0, false>(b))
        r = AnswerOnePlyTrial(b);
    else
        r = FindMateLevel<0, false>(node, true);
    b = saved;
    if (!outermost && sd.m_shAdditionalMoves != 0)
        sd.m_shAdditionalMoves = int16_t(sd.m_shAdditionalMoves - cut);
    return r;
}

} // namespace quicker_mate_detail

namespace quicker_mate_detail {

// The odd budgets 1, 3, ... up to `count` on the node, the tempo manoeuvre
// once on the way; true at the first mate.
template <TQuickerMateTrial Trial, TQuickerMateTempo Tempo>
bool SearchBudgets(TChessboard* node, const TQuickerMateScope& scope, int count) {
    if (count < 1) return false;
    TChessboard& b = *node;
    TSearchData& sd = *b.m_pSearchData;
    const uint8_t* n = b.m_aPieceCounts;
    const uint16_t P = scope.Plies();
    const bool outermost = scope.Outermost();
    bool tempoDone = !TempoMayRun(b, P);

    for (int i = 1; i <= count; i += 2) {
        // While the special-heuristics test runs the tempo test waits for a later budget.
        if (!tempoDone && b.m_bSlotsComplete && (i >= P / 3 || i >= count - 1) &&
            sd.m_nHeuristicsTestNesting == 0) {
            if (TryTempo<Tempo>(node, P)) return true;
            tempoDone = true;
        }
        const int16_t cut = int16_t((P - i) / 2);
        if (outermost) {
            sd.m_shQuickerMateSavedMoves = cut;
            if (i + 6 == count) {
                const bool material =
                    !sd.m_bGeneralScoring || (n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN] == 1 &&
                                              n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] == 0);
                if (material && P - i > 14 && !(b.m_nFlags112 & F112_GLOBAL_REGISTER)) {
                    sd.m_bAdditionalMovesUsed = 0;
                    sd.m_shAdditionalMoves = cut;
                }
            } else if (i + 6 > count && sd.m_shAdditionalMoves > 0) {
                sd.m_shAdditionalMoves = cut;
            }
        } else {
            AddToNestedDepth(sd, cut);
        }
        if (SearchBudget<Trial>(node, P, i, outermost) > 0) return true;
    }
    return false;
}

// Budget 1 alone, without the tempo manoeuvre (most calls of the budget
// rule: three plies left): when the one-ply trial is a plain one-ply node the
// whole search is the mate-in-one test. It runs with the node and the search
// data as SearchBudgets gives them to the trial (one ply, the nesting raised,
// the saved and added moves of budget 1, the depth mark carried over) and
// leaves what the scope leaves; the frames of the scope and of the level are
// not built. -1, with the saved and added moves as they were, when the trial
// needs the attacker level (a register may answer it).
inline int8_t SearchSoleOnePlyBudget(TChessboard* node) {
    TChessboard& b = *node;
    TSearchData& sd = *b.m_pSearchData;
    const uint16_t P = b.m_nPlies;
    const int16_t cut = int16_t((P - 1) / 2);
    const int16_t savedAtEntry = sd.m_shQuickerMateSavedMoves, addedAtEntry = sd.m_shAdditionalMoves;
    findmate::TNestingGuard raised(sd.m_nQuickerMateNesting);
    const bool outermost = sd.m_nQuickerMateNesting == 1;
    if (outermost) {
        sd.m_nQuickerMateRootPlies = P;
        sd.m_pQuickerMateRoot = node;
        sd.m_shQuickerMateSavedMoves = cut;
        sd.m_shAdditionalMoves = 0;
    } else {
        AddToNestedDepth(sd, cut);
    }
    sd.m_aDepthMark[2] = sd.m_aDepthMark[P + 1];
    const TChessboard saved = b;
    b.m_nPlies = 1;
    int8_t r = -1;
    if (findmate::IsPlainOnePlyNode<0, false>(b)) r = AnswerOnePlyTrial(b);
    b = saved;
    const bool reset = outermost && r >= 0;
    sd.m_shQuickerMateSavedMoves = reset ? int16_t(0) : savedAtEntry;
    sd.m_shAdditionalMoves = reset ? int16_t(0) : addedAtEntry;
    return r;
}

} // namespace quicker_mate_detail

template <int N, TQuickerMateTrial Trial, TQuickerMateTempo Tempo>
bool LookForQuickerMate(TChessboard* node) {
    using namespace quicker_mate_detail;
    TQuickerMateScope scope(node);
    return SearchBudgets<Trial, Tempo>(node, scope, std::min<int>(N, scope.Plies()));
}

template <TQuickerMateTrial Trial, TQuickerMateTempo Tempo>
bool LookForQuickerMateWithinBudgetRule(TChessboard* node, int* budget) {
    using namespace quicker_mate_detail;
    TSearchData& sd = *node->m_pSearchData;
    // Most calls (one ply left) search nothing: of the call's bookkeeping
    // only what the outermost one leaves behind is written.
    if (EndsAsEmptyOnePlyCall(*node)) {
        if (budget) *budget = 0;
        return false;
    }
    TQuickerMateBudget rule;
    {
        // The rule reads the nesting as the call raises it.
        findmate::TNestingGuard raised(sd.m_nQuickerMateNesting);
        rule = GetQuickerMateBudget(*node);
    }
    const int count = std::min<int>(node->m_nPlies, rule.plies);
    if (budget) *budget = count;
    if (rule.giveUp || count < 1) {
        if (sd.m_nQuickerMateNesting == 0) NoteEmptyOutermostCall(*node);
        return false;
    }
    if constexpr (Trial == nullptr) {
        if (count <= 2 && !TempoMayRun(*node, node->m_nPlies)) {
            const int8_t r = SearchSoleOnePlyBudget(node);
            if (r >= 0) return r > 0;
        }
    }
    TQuickerMateScope scope(node);
    return SearchBudgets<Trial, Tempo>(node, scope, count);
}

template <int Variant, TQuickerMateTrial Trial, TQuickerMateTempo Tempo>
bool LookForBoundedQuickerMateWith(TChessboard* node) {
    using namespace quicker_mate_detail;
    if (node->m_pSearchData->m_nShortMateNesting != 0) return false;
    TQuickerMateScope scope(node, Variant == 2);
    uint16_t B = uint16_t(scope.Plies() - 2);
    if (node->m_pProblem->m_bQuickBestDefence) {
        const TQuickerMateBudget rule = GetQuickerMateBudget(*node);
        if (rule.giveUp) return false;
        B = rule.plies;
    }
    return SearchBudgets<Trial, Tempo>(node, scope, std::min<int>(scope.Plies(), B));
}

template <TQuickerMateTrial Trial> bool LookForQuickerMateOneBudget(TChessboard* node) {
    using namespace quicker_mate_detail;
    TChessboard& b = *node;
    TSearchData& sd = *b.m_pSearchData;
    TQuickerMateScope scope(node);
    const uint16_t P = scope.Plies();
    const bool outermost = scope.Outermost();
    if (TempoMayRun(b, P) && b.m_bSlotsComplete && sd.m_nHeuristicsTestNesting == 0 &&
        TryTempo<nullptr>(node, P))
        return true;
    const int budget = std::min<int>(P, 9);
    const int16_t cut = int16_t((P - budget) / 2);
    if (outermost)
        sd.m_shQuickerMateSavedMoves = cut;
    else
        AddToNestedDepth(sd, cut);
    return SearchBudget<Trial>(node, P, budget, outermost) > 0;
}
