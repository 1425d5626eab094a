// Steering a running solve. Every search level reads the problem's control
// value m_nControl (0 run, 1 pause, 2 skip or reorder the move being analysed,
// 3 stop) and the thread ordinal it applies to, m_shControlThreadNo (-1 every
// thread), without a lock at every node; both are changed only under the
// one-byte spin lock m_chControlLock, which is held for a few instructions and
// never while another lock is taken.
//
// The operations on the problem (declared in problems/problem.h):
//   problem->SetSolvingState(value, threadNo)   refused (false) once the value is 3
//   problem->RaiseSolvingState(value, threadNo) only raises; at an equal value
//                                               only widens to -1 or repeats
//   problem->ClearSkipRequest()                 2 becomes 0
//   problem->RequestSkip(plyBound, threadNo, action) the skip (2), its saved
//                                               value and a new skip epoch
//   problem->UpdateProgressPercent(), RecordRelaxedHeuristicSetting(heuristics, key),
//   ForgetRelaxedHeuristicSettings(), SetCoreMarker(), WaitForLookups(ms, bound)
// Skip hand-over fields, written by solve control under the lock:
//   m_nSavedControl, m_shSavedControlThreadNo, m_shSkipPlyBound, m_nSkipParam.
#pragma once
#include "chess/board/search_data.h"
#include "problems/problem.h"

// The bare lock and unlock, for readers that must see the value and its
// thread ordinal together.
void AcquireByteSpinLock(TChessProblem* problem);
void ReleaseByteSpinLock(TChessProblem* problem);

// Holds the control spin lock for a scope.
class TControlLockGuard {
  public:
    explicit TControlLockGuard(TChessProblem* problem) : m_pProblem(problem) { AcquireByteSpinLock(problem); }
    ~TControlLockGuard() { ReleaseByteSpinLock(m_pProblem); }
    TControlLockGuard(const TControlLockGuard&) = delete;
    TControlLockGuard& operator=(const TControlLockGuard&) = delete;

  private:
    TChessProblem* m_pProblem;
};

// Stores a value and ordinal directly under the lock (the root drivers' start,
// the key-move and expected-move stops, the watchdog).
void StoreSolvingState(TChessProblem* problem, uint8_t value, int16_t threadNo);

// The stop test: a stop (3) aimed at every thread or at thread `threadNo`,
// read without the lock (two atomic loads, cheap enough for every node): enough
// for a probe or a pre-analysis step that must end soon after a stop, whose
// cut-short answer then reads as "not found". A caller that must see the value
// and its target from one store holds TControlLockGuard around it.
inline bool IsStopHeard(const TChessProblem* problem, int16_t threadNo) {
    if (!problem || problem->m_nControl.load(std::memory_order_relaxed) < 3) return false;
    const int16_t target = problem->m_shControlThreadNo.load(std::memory_order_relaxed);
    return target == -1 || target == threadNo;
}
inline bool IsStopHeard(const TChessboard& node) {
    return IsStopHeard(node.m_pProblem, node.m_pSearchData ? node.m_pSearchData->m_shThreadNo : int16_t(-1));
}

// A skip makes the levels below the skipped move answer without searching (a
// White move as refuted, a Black reply as mated), so whatever a search above
// them concludes is not proved. A search takes the epoch at its start and asks
// before it stores or reports: a skip requested since then, or pending at the
// start, may lie below it. Two atomic loads, no lock.
constexpr uint32_t kSkipPendingAtStart = 0xFFFFFFFFu;
inline uint32_t SkipEpochAtStart(const TChessProblem* problem) {
    if (!problem) return 0; // a search outside any solve: nobody skips there
    const uint32_t epoch = problem->m_nSkipEpoch.load(std::memory_order_seq_cst);
    return problem->m_nControl.load(std::memory_order_seq_cst) == 2 ? kSkipPendingAtStart : epoch;
}
inline bool SkippedSince(const TChessProblem* problem, uint32_t startEpoch) {
    if (!problem) return false;
    return startEpoch == kSkipPendingAtStart || problem->m_nSkipEpoch.load(std::memory_order_seq_cst) != startEpoch;
}
