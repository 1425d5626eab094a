#include "search/defence/ordering/defence_frame.h"

#include "chess/board/heuristic_bits.h"
#include "problems/problem.h"
#include "chess/predicates/move_lists/defence_probes.h"
#include "search/defence/blocked_figures_tests.h"
#include "search/defence/short_mate_probe.h"

void RaiseRepetitionDepth(TSearchData& sd, uint16_t plies, uint16_t depth) {
    if (plies >= kStackRecords) return;
    if (sd.m_aDepthMark[plies] < depth) sd.m_aDepthMark[plies] = depth;
}

int VerdictResult(TDefenceFrame& frame, int r) {
    if (r == 3) {
        // The entry above the node's plies is the last of the table when the
        // node sits on the top record: there is no entry to copy into then.
        const uint16_t p = frame.m_pNode->m_nPlies;
        if (p + 1 < kStackRecords) frame.m_pSearchData->m_aDepthMark[p + 1] = frame.m_pSearchData->m_aDepthMark[p];
    }
    return -r;
}

int8_t RunSurroundedKingCut(const TDefenceFrame& frame, TChessboard& child, const TMove* slot, bool logMoves) {
    const TChessboard& node = *frame.m_pNode;
    const TSearchData& sd = *frame.m_pSearchData;
    if (node.m_nRelaxStage > 1 || !(node.m_nHeuristics & SH_FINDFORCEDMATE) || sd.m_nVerifyHeuristics >= 0 ||
        sd.m_bFFMCustom != 0)
        return 0;
    const uint32_t narrowedKey = child.m_nSubproblemKey;
    child.m_nHeuristics = frame.m_nSavedHeuristics;
    child.m_nSubproblemKey = frame.m_nSavedSubproblemKey;
    // The test must see a moved figure on its new square.
    const uint8_t i = FindUnblockFigureOnSquare(child, child.m_LastMove.from);
    if (i < 8) child.m_aFigureSquares[i] = child.m_LastMove.to;
    const bool cut = logMoves ? TestBlackKingSurroundedLogged(child) : TestBlackKingSurroundedCut(child, slot);
    child.m_nHeuristics = SH_FINDFORCEDMATE;
    child.m_nSubproblemKey = narrowedKey;
    return cut ? 1 : 0;
}

EReplyStep NoteRepetition(TDefenceFrame& frame, uint16_t depth) {
    const TChessboard& node = *frame.m_pNode;
    const bool quick = node.m_nRelaxStage < 2 && !(node.m_pProblem && node.m_pProblem->m_bSafeMode.load());
    if (quick) {
        RaiseRepetitionDepth(*frame.m_pSearchData, node.m_nPlies, depth);
        frame.m_nResult = -3;
        return EReplyStep::EndCall;
    }
    frame.m_bRepetitionSeen = 1;
    if (depth < frame.m_nRepetitionDepth) frame.m_nRepetitionDepth = depth;
    return EReplyStep::NextReply;
}
