#include "forcedmate/level/key_table.h"

#include <stdexcept>

#include "forcedmate/level/forced_mate_level.h"
#include "forcedmate/level/spawner.h"
#include "search/findmate/multithreading_level.h"
#include "solver/threads/forced_mate_thread.h"

namespace {

struct TKeyEntry {
    FfmKey key;
    FindForcedMateLevelFn level;
};

#define BRENVOLT_FFM_TABLE_ENTRY(key) TKeyEntry{key, &FindForcedMateLevel<key>},
constexpr TKeyEntry kFfmKeyTable[] = {BRENVOLT_FFM_MEMBERS(BRENVOLT_FFM_TABLE_ENTRY)};
#undef BRENVOLT_FFM_TABLE_ENTRY

} // namespace

FindForcedMateLevelFn FindForcedMateMember(const FfmKey& key) {
    for (const TKeyEntry& e : kFfmKeyTable)
        if (e.key == key) return e.level;
    return nullptr;
}

FfmKey KeyOfRecord(const TFindForcedMateThreadParams& r) {
    return FfmKey{r.m_nFFMMode,
                  int8_t(r.m_chVerifyHeuristics),
                  r.m_bLogMoves != 0,
                  r.m_bUseTempRegister != 0,
                  r.m_bLimitDepthAfterQueenMove != 0,
                  r.m_shLookForQuickerMateDepth};
}

int8_t DispatchFindForcedMateLevel(TFindForcedMateThreadParams& record) {
    const FindForcedMateLevelFn level = FindForcedMateMember(KeyOfRecord(record));
    if (!level) throw std::runtime_error(kNoInstanceForDepthText);
    return level(record.m_pThreadBoard, 0x7FFF);
}

void InstallFindForcedMateLevels() {
    for (int mode = 0; mode <= 9; ++mode)
        for (int verify = 0; verify < 3; ++verify)
            for (bool log : {false, true})
                SetFindForcedMateDispatcher(mode, verify, log, &DispatchFindForcedMateLevel);
}

namespace {
// Whoever links the forced-mate levels gets them in the forced-mate threads.
const bool g_bFindForcedMateLevelsInstalled = (InstallFindForcedMateLevels(), true);
} // namespace

// The spawner lives beside the installation of the dispatch: every member
// that may split refers to it, so the dispatch is in place before any split.
int8_t FindMateMultithreadingLevelFFM(TChessboard* node, uint8_t count, TMove* moves, const FfmKey& key) {
    TFindForcedMateThreadParams instance;
    instance.m_bLogMoves = key.log ? 1 : 0;
    instance.m_shLookForQuickerMateDepth = key.depth;
    instance.m_bUseTempRegister = key.useTempRegister ? 1 : 0;
    instance.m_nFFMMode = key.mode;
    instance.m_chVerifyHeuristics = uint8_t(key.verify);
    instance.m_bLimitDepthAfterQueenMove = key.limitDepthAfterQueenMove ? 1 : 0;
    return RunMultithreadingLevel(node, count, moves, instance, FindMateMultithreadingLevelThreadProcFFM);
}
