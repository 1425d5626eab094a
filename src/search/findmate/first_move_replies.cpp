#include "search/findmate/first_move_replies.h"

#include "chess/board/board.h"
#include "problems/problem.h"

bool IsKnownFirstMoveReply(const TChessboard& node) {
    const TChessProblem* problem = node.m_pProblem;
    if (!problem || !problem->m_pFirstMoveMap || problem->m_pFirstMoveMap->empty() || !node.m_pPrev) return false;
    const TMove& first = node.m_pPrev->m_LastMove;
    for (const auto& [move, info] : *problem->m_pFirstMoveMap) {
        if (move != MoveKey3(first)) continue;
        if (info.m_ReplySquares.Contains(node.m_LastMove.from)) return true;
    }
    return false;
}
