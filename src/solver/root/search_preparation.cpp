#include "solver/root/search_preparation.h"

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "problems/problem.h"
#include "search/probes/safe_mode.h"
#include "solver/heuristics_choice/edge_heuristics.h"
#include "solver/heuristics_choice/forced_mate_settings.h"
#include "solver/heuristics_choice/material_heuristics.h"
#include "solver/heuristics_choice/material_keeping.h"
#include "solver/heuristics_choice/piece_patterns.h"

namespace {

void Rekey(TChessboard& node) { node.m_nSubproblemKey = GetSubproblemKey(node); }

void Clear(TChessboard& node, uint32_t bits) { node.m_nHeuristics &= ~bits; }
bool On(const TChessboard& node, uint32_t bits) { return (node.m_nHeuristics & bits) == bits; }

// A problem's own options are ORed in last ("OFF" clears), then the key.
void ApplyOptionsAndKey(TChessboard& node) {
    if (node.m_pProblem) node.m_pProblem->ApplySpecialHeuristicsOptions(&node);
    Rekey(node);
}

bool ProbeFlagSet(const TChessboard& node) {
    return node.m_pProblem && node.m_pProblem->m_bTrialSearch.load(std::memory_order_relaxed);
}

uint16_t FewPiecesPath(TChessboard& node, TRootPreparation& prep) {
    uint16_t flags = ChooseSpecialHeuristics(&node, true, prep.m_nKept800 != 0, &prep.m_TrialCache);
    flags |= prep.m_nRootFlags & ROOT_LONE_BISHOP;
    if (prep.m_bSingleQueen) Clear(node, SH_AREKINGSNEAR);
    ApplyBlackQueenCheckRule(&node, true);
    // No trial cache here: a figure that safe mode adds is not tried on this path.
    NeedsSafeMode(node, 0, nullptr);
    ApplyOptionsAndKey(node);
    return flags;
}

// Heuristics that cannot work together: the stronger or the more particular wins.
void FirstConflicts(TChessboard& node) {
    if (On(node, SH_DONTLOSEANYFIGURES)) Clear(node, SH_SAVEQUEENROOK);
    if (On(node, SH_DONTLETPROMOTEDQUEENMOVE | SH_DONTLETPROMOTEDFIGUREMOVE))
        Clear(node, SH_DONTLETPROMOTEDQUEENMOVE);
}

void SecondConflicts(TChessboard& node) {
    if (On(node, SH_SINGLEQUEENMATE | SH_FINDFORCEDMATE)) Clear(node, SH_FINDFORCEDMATE);
    if (On(node, SH_SINGLEQUEENMATE)) Clear(node, SH_REDUCTIONTOGLOBREGPOS | SH_KEEPKINGONTHEEDGE);
}

// The last safety check of the main path: safe mode for White's lone unit.
void LoneWhiteUnitCheck(TChessboard& node) {
    TChessProblem* p = node.m_pProblem;
    if (p && !ProbeFlagSet(node) && !p->m_bSafeMode.load(std::memory_order_relaxed)) SetSafeModeForLoneWhiteUnit(node);
}

uint16_t MainPath(TChessboard& node, TRootPreparation& prep) {
    TSearchData& d = *node.m_pSearchData;
    TChessProblem* p = node.m_pProblem;

    if (NeedsSmallPositionProbe(prep.m_Survey)) {
        prep.m_Survey.m_bSmallProbe = 1;
        ChooseSpecialHeuristics(&node, false, prep.m_nKept800 != 0, &prep.m_TrialCache);
    }
    GatherRootFlags(node, prep);

    PrelistBlockedFigures(node, prep);
    SetWithinEdgeCounter(node, prep);
    ChooseForcedMateSettings(node, prep);
    ApplySaveQueenRules(&node);
    ApplyBlackPawnPromotionRule(&node);
    ApplyDontRecedeBlackKing(node, prep);
    ApplyBlackQueenCheckRule(&node, false);
    ApplyEdgeHeuristics(node, prep);
    ListKeyFigureDefenders(node, prep);

    if (prep.m_pEstimates->empty()) {
        ApplyOptionsAndKey(node);
        return prep.m_nRootFlags;
    }

    ApplyEstimateRootFlag(prep);
    if (prep.m_bSingleQueen) Clear(node, SH_AREKINGSNEAR);
    ApplyEdgeClosingRules(node, prep);
    ApplySeaSnakeClosingRules(node, prep);
    FirstConflicts(node);
    TryPromotedPieceHeuristics(&node, &prep.m_TrialCache);
    ApplyZugzwangAndUnblockRules(node, prep);
    ApplyPromotedPieceRules(&node);
    ApplyMainDiagonalKeyFigureConflict(node);
    SecondConflicts(node);
    ApplyImmobileBlackRootFlag(node, prep);
    ApplyBlackRookEdgeRule(node, prep);
    ApplyRemoteKingAndSweepingRook(node, prep);
    AdjustForcedMateSettings(node, prep);
    if (!ProbeFlagSet(node)) {
        // A figure that safe mode adds may switch the edge heuristic on, which
        // the promoted-piece heuristics must then be tried with.
        const uint32_t before = node.m_nHeuristics;
        NeedsSafeMode(node, prep.m_bSeaSnakeProbe, &prep.m_TrialCache);
        RecheckPromotedPieceHeuristics(&node, before, &prep.m_TrialCache);
    }
    ApplyFinalEdgeSettings(node, prep);

    Rekey(node);
    if (p) {
        if (node.m_nRelaxStage >= 2 || ProbeFlagSet(node)) p->m_TempRegister.RemoveDoubtful(0, 0);
        p->PreloadPositionsIntoTempRegister(&node);
    }

    ApplyFinalPiecePatternRules(node, prep);
    if (On(node, SH_ASSERTBLACKKINGSURROUNDED) && d.m_nWhiteMaterial < d.m_nBlackMaterial)
        ProbeSurroundedStrict(node, prep);
    LoneWhiteUnitCheck(node);

    // The problem's own options have the last word on this exit too, so that
    // an "OFF" wins over every rule.
    ApplyOptionsAndKey(node);
    return uint16_t(prep.m_nRootFlags | prep.m_nKept800);
}

} // namespace

void ResetSearchDataForPreparation(TChessboard& node) {
    TSearchData& d = *node.m_pSearchData;
    d.m_pRootBoard = &node;
    ResetSearchDataPlyTables(d);
    d.m_bEdgeAlmostStrict = d.m_bWithinEdgeStrict = d.m_bSurroundedStrict = 0;
    d.m_nNearCornerParam = 0;
    d.m_bEdgeStrictRefuted = d.m_nWithinEdgeC = d.m_bWithinEdgeCPlain = d.m_bWithinEdgeA = 0;
    d.m_bEdgeInclCorner = d.m_nDontLoseFiguresMode = d.m_bBlackPawnBlockade = 0;
    d.m_bUnblockRelaxArmed = d.m_bUnblockRelaxed = d.m_nUnblockReleased = d.m_bUnblockAtRoot = 0;
    d.m_bKeyFigureSwap = d.m_bUnblockSuspended = 0;
    // The pass letter: the heuristics chosen here start the ladder again.
    d.m_nRelaxationCount = 0;
    // Left from an earlier solve, these would steer this one's sea-snake
    // detection and route tracing.
    d.m_bSeaSnakeManual = d.m_bSeaSnakeCheckSeen = d.m_nSeaSnakeRefutationDepth = 0;
    // A detection of an earlier solve that found no pendulum square would
    // otherwise mark this root as searched without a sea snake.
    d.m_bSeaSnakeNotFound = 0;
    d.m_aBlockadeSquares.m_nCount = d.m_aBlockadeSquares2.m_nCount = 0;
    d.m_bEdgeStrict = d.m_bSaveQueenParam = d.m_bUnblockRelaxable = 1;
    d.m_nMainDiagonalSquare = 0xFF;
    d.m_nVerifyHeuristics = -1;
    d.m_bSingleQueenPending = 0xFF;
    d.m_nSideBlockSlot = 0xFFFF;
    if (TChessProblem* p = node.m_pProblem) {
        p->m_SeaSnakeOnlyAfter.Clear();
        p->m_SeaSnakeSecondMoves.Clear();
        p->m_SeaSnakeGuardMap.Clear();
    }
}

uint16_t InitSearchData(TChessboard* pNode, int, TRootEstimates& estimates) {
    TChessboard& node = *pNode;
    TRootPreparation prep;
    prep.m_pEstimates = &estimates;
    prep.m_nKept800 = node.m_nFlags112 & F112_GLOBAL_REGISTER;

    ResetSearchDataForPreparation(node);
    SurveyRootPosition(node, prep);
    ApplyMainDiagonalRule(node, prep);
    DetectRootSeaSnake(node);
    ApplySingleQueenRules(node, prep);
    FinishRootSurvey(node, prep);

    if (prep.m_Survey.m_nMen <= 7) return FewPiecesPath(node, prep);
    return MainPath(node, prep);
}
