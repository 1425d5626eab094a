#include "registers/register_options.h"

#include "platform/system.h"

namespace register_options {

uint64_t TempRegisterMemoryLimitMiB() {
    uint64_t physicalMiB = platform::PhysicalMemoryBytes() >> 20;
    return physicalMiB * g_nMaxMemRatioForTempReg.load(std::memory_order_relaxed) / 100;
}

} // namespace register_options
