#include "search/defence/ordering/reply_reporting.h"

#include "problems/problem.h"
#include "services/moves_log.h"

bool IsRefutationReportOpen(const TChessboard& node) { return node.m_nRelaxStage == 2 || node.m_nHeuristics == 0; }

void ReportRefutation(TChessboard& node, const TMove& slot) {
    TChessProblem* problem = node.m_pProblem;
    if (!problem) return;
    problem->SetMoveFlag(slot, false);
    TKeyMoveCallback report = problem->m_pfnOnRefutationsFound;
    if (!report) return;
    char text[8] = {};
    // The node's target square decides the capture sign: an en-passant
    // capture lands on an empty square and is written without one.
    MoveToText(slot, text, node.m_aBoard[slot.from & 63], node.m_aBoard[slot.to & 63] != EMPTY);
    report(slot.AsU32(), text, problem->GetProblemId(), problem->GetDescription()->c_str());
}

template <EDefenceKind Kind>
void OnRepeatingReply(TDefenceFrame& frame, const TMove& slot, bool endsAtOnce, int distance) {
    if constexpr (Kind == EDefenceKind::BestDefence) {
        // A deferred repetition far back only lowers the reply's score.
        if ((endsAtOnce || distance <= 4) && IsRefutationReportOpen(*frame.m_pNode))
            ReportRefutation(*frame.m_pNode, slot);
    }
}

template <EDefenceKind Kind, bool bLogMoves> int OnMatingReply(TDefenceFrame& frame, const TMove& slot) {
    if constexpr (Kind == EDefenceKind::FindMate) {
        return -2;
    } else {
        if constexpr (Kind == EDefenceKind::BestDefence)
            if (IsRefutationReportOpen(*frame.m_pNode)) ReportRefutation(*frame.m_pNode, slot);
        if constexpr (bLogMoves) LogMoveLine(*frame.m_pChild, slot, true);
        return Kind == EDefenceKind::BestDefence ? 0 : -2;
    }
}

template <EDefenceKind Kind, bool bLogMoves>
int OnHeuristicsVerdict(TDefenceFrame& frame, const TMove& slot, uint8_t r) {
    if constexpr (Kind == EDefenceKind::ForcedMate) {
        if (r == 0) return 0;
        if constexpr (bLogMoves) LogMoveLine(*frame.m_pChild, slot, true);
        return -int(r);
    } else {
        // 255 (undecided) reads as -1 and does not count.
        const int8_t v = int8_t(r);
        if (v < 1) return 0;
        if constexpr (Kind == EDefenceKind::BestDefence)
            if (frame.m_pNode->m_nHeuristics == 0) ReportRefutation(*frame.m_pNode, slot);
        if constexpr (bLogMoves) LogMoveLine(*frame.m_pChild, slot, true);
        return Kind == EDefenceKind::BestDefence ? 0 : -int(v);
    }
}

template <EDefenceKind Kind> int OnShortMateVerdict(TDefenceFrame& frame, const TMove& slot, int r) {
    if (r == 0 || Kind == EDefenceKind::ForcedMate) return 0;
    if constexpr (Kind == EDefenceKind::BestDefence)
        if (frame.m_pNode->m_nHeuristics == 0) ReportRefutation(*frame.m_pNode, slot);
    const int verdict = VerdictResult(frame, r); // r = 3 copies the depth mark one ply up
    return Kind == EDefenceKind::FindMate ? verdict : 0;
}

template void OnRepeatingReply<EDefenceKind::FindMate>(TDefenceFrame&, const TMove&, bool, int);
template void OnRepeatingReply<EDefenceKind::BestDefence>(TDefenceFrame&, const TMove&, bool, int);
template void OnRepeatingReply<EDefenceKind::ForcedMate>(TDefenceFrame&, const TMove&, bool, int);

#define DEFENCE_REPORTING_MEMBERS(K, L)                                                                             \
    template int OnMatingReply<K, L>(TDefenceFrame&, const TMove&);                                                  \
    template int OnHeuristicsVerdict<K, L>(TDefenceFrame&, const TMove&, uint8_t);
DEFENCE_REPORTING_MEMBERS(EDefenceKind::FindMate, false)
DEFENCE_REPORTING_MEMBERS(EDefenceKind::FindMate, true)
DEFENCE_REPORTING_MEMBERS(EDefenceKind::BestDefence, false)
DEFENCE_REPORTING_MEMBERS(EDefenceKind::BestDefence, true)
DEFENCE_REPORTING_MEMBERS(EDefenceKind::ForcedMate, false)
DEFENCE_REPORTING_MEMBERS(EDefenceKind::ForcedMate, true)
#undef DEFENCE_REPORTING_MEMBERS

template int OnShortMateVerdict<EDefenceKind::FindMate>(TDefenceFrame&, const TMove&, int);
template int OnShortMateVerdict<EDefenceKind::BestDefence>(TDefenceFrame&, const TMove&, int);
template int OnShortMateVerdict<EDefenceKind::ForcedMate>(TDefenceFrame&, const TMove&, int);
