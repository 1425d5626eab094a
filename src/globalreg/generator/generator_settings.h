// The settings that a generation and a verification lower or raise for
// their run (the packed and disk-based data, the memory limits).
#pragma once
#include <algorithm>
#include <cstdint>

#include "globalreg/store/register_loading.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "services/options.h"

// The settings a generation or a verification changes for its run, put
// back on every way out.
class TGeneratorSettingsGuard {
  public:
    TGeneratorSettingsGuard()
        : m_nPacked(UseDataPackedForRandomAccess.load()), m_nForceDisk(GlobalRegisterForceDiskAccess.load()),
          m_nRatio(MaxMemRatioForTempReg.load()), m_nTempLimit(TempRegMemLimitMB.load()),
          m_nPrecalcLimit(PrecalcMemLimit.load()), m_nQuota(GetGlobalRegisterQuota()) {}
    ~TGeneratorSettingsGuard() {
        UseDataPackedForRandomAccess = m_nPacked;
        GlobalRegisterForceDiskAccess = m_nForceDisk;
        MaxMemRatioForTempReg = m_nRatio;
        TempRegMemLimitMB = m_nTempLimit;
        PrecalcMemLimit = m_nPrecalcLimit;
        if (m_bQuotaChanged) SetGlobalRegisterQuota(m_nQuota);
    }
    void RaiseLimitsForTheRun(TChessProblem& problem) {
        const uint64_t total = platform::PhysicalMemoryBytes();
        PrecalcMemLimit = uint64_t(double(total) * 0.9);
        m_bQuotaChanged = true;
        SetGlobalRegisterQuota(int64_t(PrecalcMemLimit.load()));
        MaxMemRatioForTempReg = std::min<uint8_t>(MaxMemRatioForTempReg.load(), 3);
        TempRegMemLimitMB = uint32_t((total >> 20) * MaxMemRatioForTempReg.load() / 100);
        problem.m_TempRegister.ComputeMemoryLimits();
    }
    uint8_t SavedPackedSetting() const { return m_nPacked; }

  private:
    uint8_t m_nPacked, m_nForceDisk, m_nRatio;
    uint32_t m_nTempLimit;
    uint64_t m_nPrecalcLimit;
    int64_t m_nQuota;
    bool m_bQuotaChanged = false;
};

