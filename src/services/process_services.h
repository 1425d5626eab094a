// Process-wide services below the search: the processor counts and the spin
// guard of the online-tablebase cache files.
#pragma once
#include <atomic>
#include <cstdint>

// Logical (logical = true) or physical processor count. With useCache the
// counts found before are reused; the first call always asks the system.
uint64_t GetProcessorCount(bool logical, bool useCache);

// Releases a 32-bit spin counter taken by the readers and writers of the
// online-tablebase cache files, on every way out of their scope.
struct TSpinCountGuard {
    std::atomic<uint32_t>* m_pCounter = nullptr;
    bool m_bArmed = false;
    ~TSpinCountGuard();
};
void ReleaseSpinCount(TSpinCountGuard& guard);
