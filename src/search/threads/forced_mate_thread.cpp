#include "search/threads/forced_mate_thread.h"

#include <atomic>
#include <stdexcept>

#include "chess/board/board.h"

namespace {

int8_t NoInstanceForRecord(TFindForcedMateThreadParams&) {
    throw std::runtime_error(kNoInstanceForDepthText);
}

std::atomic<FindForcedMateDispatcher> g_apfnDispatchers[10][3][2];

} // namespace

int VerifyHeuristicsIndex(uint8_t verifyHeuristics) {
    switch (verifyHeuristics) {
    case 255: return 0;
    case 0: return 1;
    case 1: return 2;
    default: return -1;
    }
}

void SetFindForcedMateDispatcher(int mode, int verifyIndex, bool logMoves, FindForcedMateDispatcher dispatcher) {
    if (mode < 0 || mode > 9 || verifyIndex < 0 || verifyIndex > 2) return;
    g_apfnDispatchers[mode][verifyIndex][logMoves ? 1 : 0].store(dispatcher);
}

FindForcedMateDispatcher GetFindForcedMateDispatcher(int mode, int verifyIndex, bool logMoves) {
    if (mode < 0 || mode > 9 || verifyIndex < 0 || verifyIndex > 2) return nullptr;
    FindForcedMateDispatcher d = g_apfnDispatchers[mode][verifyIndex][logMoves ? 1 : 0].load();
    return d ? d : NoInstanceForRecord;
}

uint32_t FindMateMultithreadingLevelThreadProcFFM(void* arg) {
    return RunLevelThread(*static_cast<TFindForcedMateThreadParams*>(arg), [](TFindForcedMateThreadParams& rec) {
        if (rec.m_nFFMMode > 9)
            throw std::runtime_error(
                "Error: no implementation in FindMateMultithreadingLevelThreadProcFFM for bAllowExceptions");
        int verify = VerifyHeuristicsIndex(rec.m_chVerifyHeuristics);
        if (verify < 0)
            throw std::runtime_error(
                "Error: no implementation in FindMateMultithreadingLevelThreadProcFFM for VerifyHeuristics");
        return GetFindForcedMateDispatcher(rec.m_nFFMMode, verify, rec.m_bLogMoves != 0)(rec);
    });
}
