#include "forcedmate/level/key_table.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "forcedmate/level/forced_mate_level.h"
#include "forcedmate/level/spawner.h"
#include "search/findmate/multithreading_level.h"
#include "search/threads/forced_mate_thread.h"

namespace {

// The value sets of the thread dispatch: every threat mode 0-9, heuristics
// verification (1, 0, -1), moves log, register and queen-move value, with
// quicker-mate depth 9 or 11. Set i holds, from the lowest digit up: depth
// (9, 11), queen-move limit, register, log (2 each), verification (3), mode.
constexpr size_t kValueSets = 480;
constexpr FfmKey ValueSetKey(size_t i) {
    constexpr int8_t kVerify[] = {1, 0, -1};
    return FfmKey{uint8_t(i / 48),          kVerify[(i / 16) % 3], (i / 8) % 2 == 1,
                  (i / 4) % 2 == 1,         (i / 2) % 2 == 1,      int16_t(i % 2 ? 11 : 9)};
}
// The index of a key among the value sets, or -1.
constexpr int ValueSetIndex(const FfmKey& k) {
    if (k.mode > 9 || k.verify < -1 || k.verify > 1 || (k.depth != 9 && k.depth != 11)) return -1;
    const int verify = k.verify == 1 ? 0 : k.verify == 0 ? 1 : 2;
    return k.mode * 48 + verify * 16 + k.log * 8 + k.useTempRegister * 4 + k.limitDepthAfterQueenMove * 2 +
           (k.depth == 11 ? 1 : 0);
}
static_assert(ValueSetIndex(ValueSetKey(317)) == 317 && ValueSetIndex(ValueSetKey(kValueSets - 1)) == 479);

template <size_t... I>
constexpr std::array<FindForcedMateLevelFn, sizeof...(I)> MakeValueSetMembers(std::index_sequence<I...>) {
    return {{&FindForcedMateLevel<ValueSetKey(I)>...}};
}
constexpr std::array<FindForcedMateLevelFn, kValueSets> kValueSetMembers =
    MakeValueSetMembers(std::make_index_sequence<kValueSets>{});

// The keys beside the value sets that a thread record can name: the
// queen-capture entry levels (depth -11) and the stand-alone levels of the
// special heuristics (depth 0 and 3). Each of them has a split that hands its
// own values to its threads; the stand-alone levels run on budgets too small
// to split today, yet a record of theirs must still reach the very level
// that wrote it rather than end without a result.
struct TKeyEntry {
    FfmKey key;
    FindForcedMateLevelFn level;
};
template <FfmKey K> constexpr TKeyEntry EntryOf() {
    return TKeyEntry{K, &FindForcedMateLevel<K>};
}
constexpr TKeyEntry kOtherKeys[] = {
    EntryOf<ffm_keys::kEntryVerified>(),
    EntryOf<ffm_keys::kEntryUnverified>(),
    EntryOf<ffm_keys::Key(2, -1, -11)>(),
    EntryOf<ffm_keys::kStandAloneMode0>(),
    EntryOf<ffm_keys::kStandAloneMode3Fallback>(),
    EntryOf<ffm_keys::kStandAloneDepth3>(),
};

} // namespace

FindForcedMateLevelFn FindForcedMateMember(const FfmKey& key) {
    const int i = ValueSetIndex(key);
    if (i >= 0) return kValueSetMembers[size_t(i)];
    for (const TKeyEntry& e : kOtherKeys)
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
