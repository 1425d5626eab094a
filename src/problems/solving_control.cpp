#include "problems/solving_control.h"

#include "problems/problem.h"

// interim: least forms of the problem's control operations.
void AcquireByteSpinLock(TChessProblem* problem) {
    while (problem->m_chControlLock.exchange(1, std::memory_order_acquire) != 0) {
    }
}

void ReleaseByteSpinLock(TChessProblem* problem) { problem->m_chControlLock.exchange(0, std::memory_order_release); }

bool SetSolvingState(TChessProblem* problem, uint8_t value, int16_t threadNo) {
    TControlLock lock(problem);
    if (problem->m_nControl == 3) return false;
    problem->m_shControlThreadNo = threadNo;
    problem->m_nControl = value;
    return true;
}
