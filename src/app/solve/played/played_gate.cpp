#include "app/solve/played/played_gate.h"

#include <condition_variable>
#include <mutex>

namespace solve::played {

namespace {
std::mutex g_csPlayedGate;
std::condition_variable g_cvPlayedGate;
int g_nPlayedGateRunning[2] = {0, 0};
int g_nPlayedGateTurns[2] = {0, 0};
} // namespace

TPlayedSearchTurn::TPlayedSearchTurn(TPlayedSearchKind kind) : m_eKind(kind) {
    std::unique_lock<std::mutex> lock(g_csPlayedGate);
    const int other = kind == TPlayedSearchKind::PlayedPosition ? 1 : 0;
    g_cvPlayedGate.wait(lock, [other] { return g_nPlayedGateRunning[other] == 0; });
    ++g_nPlayedGateRunning[int(kind)];
    ++g_nPlayedGateTurns[int(kind)];
}

TPlayedSearchTurn::~TPlayedSearchTurn() {
    {
        std::lock_guard<std::mutex> lock(g_csPlayedGate);
        --g_nPlayedGateRunning[int(m_eKind)];
    }
    g_cvPlayedGate.notify_all();
}

int RunningPlayedSearches(TPlayedSearchKind kind) {
    std::lock_guard<std::mutex> lock(g_csPlayedGate);
    return g_nPlayedGateRunning[int(kind)];
}

TPlayedGateCounts PlayedGateCounts() {
    std::lock_guard<std::mutex> lock(g_csPlayedGate);
    return {g_nPlayedGateRunning[0], g_nPlayedGateRunning[1], g_nPlayedGateTurns[0], g_nPlayedGateTurns[1]};
}

} // namespace solve::played
