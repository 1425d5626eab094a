#include "forcedmate/level/spawner.h"

#include "forcedmate/level/key_table.h"
#include "search/findmate/multithreading_level.h"
#include "solver/threads/forced_mate_thread.h"

int8_t FindMateMultithreadingLevelFFM(TChessboard* node, uint8_t count, TMove* moves, const FfmKey& key) {
    // The threads dispatch through the key table: it must be in place before
    // the first split, whether or not its start-up installation was linked.
    static const bool installed = (InstallFindForcedMateLevels(), true);
    (void)installed;
    TFindForcedMateThreadParams instance;
    instance.m_bLogMoves = key.log ? 1 : 0;
    instance.m_shLookForQuickerMateDepth = key.depth;
    instance.m_bUseTempRegister = key.useTempRegister ? 1 : 0;
    instance.m_nFFMMode = key.mode;
    instance.m_chVerifyHeuristics = uint8_t(key.verify);
    instance.m_bLimitDepthAfterQueenMove = key.limitDepthAfterQueenMove ? 1 : 0;
    return RunMultithreadingLevel(node, count, moves, instance, FindMateMultithreadingLevelThreadProcFFM);
}
