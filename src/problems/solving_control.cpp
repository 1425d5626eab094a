#include "problems/solving_control.h"

#include "platform/system.h"

void AcquireByteSpinLock(TChessProblem* problem) {
    while (problem->m_chControlLock.exchange(1, std::memory_order_acquire) != 0)
        platform::YieldThread();
}

void ReleaseByteSpinLock(TChessProblem* problem) {
    problem->m_chControlLock.exchange(0, std::memory_order_release);
}

void StoreSolvingState(TChessProblem* problem, uint8_t value, int16_t threadNo) {
    TControlLockGuard lock(problem);
    problem->m_shControlThreadNo.store(threadNo, std::memory_order_relaxed);
    problem->m_nControl.store(value, std::memory_order_relaxed);
}

bool TChessProblem::SetSolvingState(uint8_t value, int16_t threadNo) {
    TControlLockGuard lock(this);
    if (m_nControl.load(std::memory_order_relaxed) == 3) return false; // a stop is never overwritten
    m_shControlThreadNo.store(threadNo, std::memory_order_relaxed);
    m_nControl.store(value, std::memory_order_relaxed);
    return true;
}

bool TChessProblem::RaiseSolvingState(uint8_t value, int16_t threadNo) {
    TControlLockGuard lock(this);
    const uint8_t current = m_nControl.load(std::memory_order_relaxed);
    if (value < current) return false;
    if (value == current && threadNo != -1 && threadNo != m_shControlThreadNo.load(std::memory_order_relaxed))
        return false;
    m_shControlThreadNo.store(threadNo, std::memory_order_relaxed);
    m_nControl.store(value, std::memory_order_relaxed);
    return true;
}

void TChessProblem::ClearSkipRequest() {
    TControlLockGuard lock(this);
    if (m_nControl.load(std::memory_order_relaxed) == 2) m_nControl.store(0, std::memory_order_relaxed);
}

void TChessProblem::RequestSkip(int16_t plyBound, int16_t threadNo, uint8_t action) {
    TControlLockGuard lock(this);
    m_shSavedControlThreadNo = m_shControlThreadNo.load(std::memory_order_relaxed);
    m_nSavedControl = m_nControl.load(std::memory_order_relaxed);
    m_shControlThreadNo.store(threadNo, std::memory_order_relaxed);
    m_shSkipPlyBound.store(plyBound, std::memory_order_relaxed);
    m_nSkipParam.store(action, std::memory_order_relaxed);
    m_nControl.store(2, std::memory_order_seq_cst);
    // After the value: a search that reads the new epoch also sees the request.
    m_nSkipEpoch.fetch_add(1, std::memory_order_seq_cst);
}

void TChessProblem::UpdateProgressPercent() {
    if ((m_bFromPlayedPosition && m_bNoProgressWhilePlayed) || m_bUseAnalysedPositions) return;
    const uint64_t analysed = m_nAnalysedMoves.fetch_add(1, std::memory_order_relaxed) + 1;
    const uint64_t total = uint64_t(m_nProgressFactor) * m_nProgressMoves.load(std::memory_order_relaxed);
    if (total == 0) return; // nothing to measure against yet: no percentage rather than an infinite one
    m_fProgressPercent.store(float(double(analysed) * 100.0 / double(total)), std::memory_order_relaxed);
}

void TChessProblem::RecordRelaxedHeuristicSetting(uint32_t heuristics, uint32_t subproblemKey) {
    TSolveTables& tables = SolveTables();
    std::lock_guard lock(tables.m_csRelaxedHeuristicSettings);
    if (tables.m_setRelaxedHeuristicSettings.emplace(heuristics, subproblemKey).second)
        m_nProgressMoves.fetch_add(1, std::memory_order_relaxed);
}

void TChessProblem::ForgetRelaxedHeuristicSettings() {
    TSolveTables* tables = m_pSolveTables.load(std::memory_order_acquire);
    if (!tables) return; // none counted since the problem was last idle
    std::lock_guard lock(tables->m_csRelaxedHeuristicSettings);
    tables->m_setRelaxedHeuristicSettings.clear();
}

bool TChessProblem::WaitForLookups(uint32_t timeLimitMs, uint64_t bound) {
    int16_t pending = m_shPendingLookups.load(std::memory_order_relaxed);
    for (uint32_t waited = 0; pending > 0 && uint64_t(pending) > bound && waited < timeLimitMs;
         waited += 100) {
        platform::SleepMs(100);
        pending = m_shPendingLookups.load(std::memory_order_relaxed);
    }
    return pending == 0;
}
