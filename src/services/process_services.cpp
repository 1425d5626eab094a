#include "services/process_services.h"

#include "platform/system.h"

namespace {

std::atomic<uint64_t> g_nLogicalProcessors{0};
std::atomic<uint64_t> g_nPhysicalProcessors{0};

} // namespace

uint64_t GetProcessorCount(bool logical, bool useCache) {
    if (useCache && g_nPhysicalProcessors.load() != 0)
        return logical ? g_nLogicalProcessors.load() : g_nPhysicalProcessors.load();
    uint64_t nLogical = platform::LogicalProcessorCount();
    uint64_t nPhysical = nLogical > 1 ? platform::PhysicalProcessorCount() : nLogical;
    if (nPhysical == 0) nPhysical = nLogical;
    g_nLogicalProcessors.exchange(nLogical);
    g_nPhysicalProcessors.exchange(nPhysical);
    return logical ? nLogical : nPhysical;
}

void ReleaseSpinCount(TSpinCountGuard& guard) {
    if (guard.m_bArmed && guard.m_pCounter) guard.m_pCounter->fetch_sub(1);
    guard.m_bArmed = false;
}

TSpinCountGuard::~TSpinCountGuard() { ReleaseSpinCount(*this); }
