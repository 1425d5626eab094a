#include "globalreg/engine_progress.h"

#include <atomic>

namespace {
std::atomic<EngineProgressCallback> g_pfnEngineProgress{nullptr};
}

void SetEngineProgressCallback(EngineProgressCallback callback) { g_pfnEngineProgress.store(callback); }

EngineProgressCallback GetEngineProgressCallback() { return g_pfnEngineProgress.load(); }
