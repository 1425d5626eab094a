#include "chess/board/problem_link.h"

#include "chess/board/setup.h"
#include "problems/problem.h"
#include "problems/solving_control.h"

uint16_t ProblemRepetitionBound(const TChessProblem* problem) {
    return problem ? problem->m_nPliesCopy : 0;
}

bool ProblemFromPlayedPosition(const TChessProblem* problem) {
    return problem && problem->m_bFromPlayedPosition;
}

TControlRequest ReadControlRequest(const TChessProblem* problem) {
    if (!problem) return {0, -1};
    const uint8_t value = problem->m_nControl.load(std::memory_order_relaxed);
    return {value, problem->m_shControlThreadNo.load(std::memory_order_relaxed)};
}

TControlRequest ReadControlRequestLocked(TChessProblem* problem) {
    if (!problem) return {0, -1};
    TControlLockGuard lock(problem);
    const uint8_t value = problem->m_nControl.load(std::memory_order_relaxed);
    return {value, problem->m_shControlThreadNo.load(std::memory_order_relaxed)};
}

void NoteProblemStartPosition(TChessProblem* problem, const TChessboard& counted, const TChessboard& board) {
    if (!problem) return;
    problem->m_fProgressPercent.exchange(0.0f);
    problem->m_nNodes.exchange(0);
    problem->m_nNodes2.exchange(0);
    uint8_t* m = problem->m_aStartMaterial;
    CountPiecesByKind(counted.m_aBoard, m[SM_OFFICERS], m[SM_PAWNS], m[SM_WHITE_OFFICERS], m[SM_WHITE_PAWNS]);
    m[SM_BLACK_OFFICERS] = uint8_t(m[SM_OFFICERS] - m[SM_WHITE_OFFICERS]);
    m[SM_BLACK_PAWNS] = uint8_t(m[SM_PAWNS] - m[SM_WHITE_PAWNS]);
    m[SM_PIECES] = uint8_t(m[SM_PAWNS] + m[SM_OFFICERS]);
    m[SM_WHITE_PIECES] = uint8_t(m[SM_WHITE_PAWNS] + m[SM_WHITE_OFFICERS]);
    m[SM_BLACK_PIECES] = uint8_t(m[SM_BLACK_PAWNS] + m[SM_BLACK_OFFICERS]);
    m[SM_BLACK_QUEENS] = board.m_aPieceCounts[CNT_BQ];
}
