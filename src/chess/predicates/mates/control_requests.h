// The requests of solve control as the short searches read them: whether the
// problem's control value, set for every thread or for this one, asks the
// search to end.
#pragma once
#include "chess/board/board.h"
#include "chess/board/search_data.h"

// Calls up: the problem's control value and its lock.
#include "problems/solving_control.h"

// A stop, pause or skip is asked of the node's thread (read without the lock).
inline bool ControlRequestForThread(const TChessboard& node) {
    const TChessProblem* problem = node.m_pProblem;
    if (!problem || problem->m_nControl.load(std::memory_order_relaxed) == 0) return false;
    const int16_t target = problem->m_shControlThreadNo.load(std::memory_order_relaxed);
    return target == -1 || (node.m_pSearchData && target == node.m_pSearchData->m_shThreadNo);
}

// A stop (control value 3) is asked of the node's thread; confirmed under the
// control lock.
inline bool StopRequestForThread(const TChessboard& node) {
    TChessProblem* problem = node.m_pProblem;
    if (!problem || problem->m_nControl.load(std::memory_order_relaxed) != 3) return false;
    TControlLockGuard lock(problem);
    if (problem->m_nControl.load(std::memory_order_relaxed) <= 2) return false;
    const int16_t target = problem->m_shControlThreadNo.load(std::memory_order_relaxed);
    return target == -1 || (node.m_pSearchData && target == node.m_pSearchData->m_shThreadNo);
}
