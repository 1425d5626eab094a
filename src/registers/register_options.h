// Process-wide settings of the position stores, filled from the options file
// at start-up (and by the options dialog); the defaults hold until then.
#pragma once
#include <atomic>
#include <cstdint>

namespace register_options {

// Incoherent results of a relaxed or safe-mode search are shown, not repaired.
inline std::atomic<uint8_t> g_bCheckTempRegCoherency{1};
// The temporary register's memory limit as a percentage of physical memory.
inline std::atomic<uint32_t> g_nMaxMemRatioForTempReg{20};
// Events of the temporary registers go to "registerInfo.log".
inline std::atomic<uint8_t> g_bRegisterInfoLog{0};
// Loading a temporary-register file logs every entry to "TmpRegLoad.log".
inline std::atomic<uint8_t> g_bLogToFileTmpRegLoad{1};

// The temporary register's memory limit in MiB: the installed physical
// memory in MiB times the ratio, over 100.
uint64_t TempRegisterMemoryLimitMiB();

} // namespace register_options
