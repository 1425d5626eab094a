// The requests of solve control as the short searches read them: whether the
// problem's control value, set for every thread or for this one, asks the
// search to end.
#pragma once
#include "chess/board/board.h"
#include "chess/board/problem_link.h"
#include "chess/board/search_data.h"

// A stop, pause or skip is asked of the node's thread (read without the lock).
inline bool ControlRequestForThread(const TChessboard& node) {
    if (!node.m_pProblem) return false;
    const TControlRequest request = ReadControlRequest(node.m_pProblem);
    if (request.value == 0) return false;
    const int16_t target = request.threadNo;
    return target == -1 || (node.m_pSearchData && target == node.m_pSearchData->m_shThreadNo);
}

// A stop (control value 3) is asked of the node's thread; confirmed under the
// control lock.
inline bool StopRequestForThread(const TChessboard& node) {
    TChessProblem* problem = node.m_pProblem;
    if (!problem || ReadControlRequest(problem).value != 3) return false;
    const TControlRequest request = ReadControlRequestLocked(problem);
    if (request.value <= 2) return false;
    const int16_t target = request.threadNo;
    return target == -1 || (node.m_pSearchData && target == node.m_pSearchData->m_shThreadNo);
}
