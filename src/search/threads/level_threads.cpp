#include "search/threads/level_threads.h"

#include <algorithm>

#include "chess/board/search_data.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "problems/solving_control.h"

size_t SearchThreadStackBytes(uint16_t rootPlies) {
    return std::max(kMinSearchStackBytes, size_t(rootPlies) * kStackBytesPerPly) * platform::kSanitizerStackFactor;
}

TLevelThreadRecord::~TLevelThreadRecord() {
    if (m_pOwnBoard) {
        FreeSearchData(*m_pOwnBoard);
        delete m_pOwnBoard;
    }
}

bool WaitForLevelRelease(TLevelThreadRecord& record) {
    while (record.m_chState.load() == LEVEL_THREAD_WAIT) platform::YieldThread();
    if (record.m_chState.load() == LEVEL_THREAD_QUIT) return false;
    record.m_chState.exchange(LEVEL_THREAD_RUNNING);
    return true;
}

void HandOverDealtMoves(TLevelThreadRecord& record) {
    TChessboard* board = record.m_pThreadBoard;
    TSearchData& data = *board->m_pSearchData;
    data.m_nHandOverFlag = 2;
    data.m_nHandOverCount = record.m_nDealtMoves;
    data.m_pHandOverMoves = record.m_pDealtMoves;
    TChessboard* root = board;
    while (root->m_pPrev) root = root->m_pPrev;
    data.m_pRootBoard = root;
}

void ReleaseOwnControlRequest(TChessboard& node) {
    TSearchData& data = *node.m_pSearchData;
    if (!data.m_bOwnsControlRequest) return;
    if (TChessProblem* problem = node.m_pProblem) {
        TControlLockGuard lock(problem);
        if (!(problem->m_nControl == 3 && problem->m_shControlThreadNo == -1)) problem->m_nControl = 0;
    }
    data.m_bOwnsControlRequest = 0;
}

void PublishLevelThreadResult(TLevelThreadRecord& record, int8_t result) {
    const TChessboard& board = *record.m_pThreadBoard;
    int index = board.m_nPlies + 1;
    uint16_t mark = index < kStackRecords ? board.m_pSearchData->m_aDepthMark[index] : 0;
    record.m_shResultValue.exchange(mark);
    record.m_chResult.exchange(result);
    record.m_chState.exchange(LEVEL_THREAD_DONE);
}
