#include "app/solve/board_checks.h"

#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "problems/problem_collection.h"

namespace solve {

uint8_t GetCheckKind(const TChessboard& board) {
    const int8_t check = board.WhiteToMove() ? board.m_chWhiteCheck : board.m_chBlackCheck;
    if (check == -1) return 0;
    return check == 64 ? 2 : 1;
}

bool IsBoardRecordSane(const TChessboard& board) {
    for (int i = CNT_WQ; i <= CNT_BN; ++i)
        if (board.m_aPieceCounts[i] > 64) return false;
    const int8_t kings[4] = {board.m_chWhiteKingFile, board.m_chWhiteKingRank, board.m_chBlackKingFile,
                             board.m_chBlackKingRank};
    for (int8_t k : kings)
        if (uint8_t(k) >= 8) return false;
    for (int8_t check : {board.m_chWhiteCheck, board.m_chBlackCheck})
        if (check < -1 || check > 64) return false;
    return board.m_bSlotsComplete <= 1;
}

int32_t GetLastProblemId(const TProblemCollection& collection) {
    if (collection.m_mapProblems.empty()) return -1;
    return int32_t(collection.m_mapProblems.rbegin()->first);
}

int32_t GetLastProblemId() { return GetLastProblemId(shell::OpenCollection()); }

} // namespace solve
