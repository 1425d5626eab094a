// The control protocol of a running solve: the control value, the thread
// ordinal it is aimed at and the one-byte spin lock that guards both.
#pragma once
#include <cstdint>

class TChessProblem;

// interim: the problem object's own control operations replace these.
void AcquireByteSpinLock(TChessProblem* problem);
void ReleaseByteSpinLock(TChessProblem* problem);
// Stores value and ordinal unless a stop (3) is in force; false when refused.
bool SetSolvingState(TChessProblem* problem, uint8_t value, int16_t threadNo);

// Holds the control spin lock for its scope.
class TControlLock {
  public:
    explicit TControlLock(TChessProblem* problem) : m_pProblem(problem) { AcquireByteSpinLock(problem); }
    ~TControlLock() { ReleaseByteSpinLock(m_pProblem); }
    TControlLock(const TControlLock&) = delete;
    TControlLock& operator=(const TControlLock&) = delete;

  private:
    TChessProblem* m_pProblem;
};
