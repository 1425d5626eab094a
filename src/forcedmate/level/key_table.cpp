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
// queen-capture entry levels (depth -11), whose splits hand their own values
// to their threads. The stand-alone levels of the special heuristics run on
// small budgets and never split, so a record naming them selects nothing.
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
};

// The spawner member tables. A dispatch block is one (VerifyHeuristics,
// moves log) pair; its eight (register, queen-move limit, depth) triples
// stand in dispatch order.
struct TSpawnerTriple {
    bool useTempRegister;
    bool limitDepthAfterQueenMove;
    int16_t depth;
};
constexpr TSpawnerTriple kSpawnerTriples[8] = {{true, true, 9},  {true, true, 11},  {true, false, 9},
                                               {true, false, 11}, {false, true, 9}, {false, true, 11},
                                               {false, false, 9}, {false, false, 11}};
constexpr uint8_t kRootTriple109 = 1 << 2;  // register on, no queen-move limit, depth 9
constexpr uint8_t kRootTriple1011 = 1 << 3; // the same with depth 11
// The triples of a threat mode whose splits the roots reach, the same for
// every VerifyHeuristics: (1, 0, 9) in modes 0-6 and (1, 0, 11) in modes 7-9;
// modes 2 and 3 add (1, 0, 11) with the log off, the members below the
// queen-capture entry.
struct TRootEnteredTriples {
    uint8_t logOn;
    uint8_t logOff;
};
constexpr TRootEnteredTriples kRootEnteredTriples[10] = {
    {kRootTriple109, kRootTriple109},                   // 0
    {kRootTriple109, kRootTriple109},                   // 1
    {kRootTriple109, kRootTriple109 | kRootTriple1011}, // 2
    {kRootTriple109, kRootTriple109 | kRootTriple1011}, // 3
    {kRootTriple109, kRootTriple109},                   // 4
    {kRootTriple109, kRootTriple109},                   // 5
    {kRootTriple109, kRootTriple109},                   // 6
    {kRootTriple1011, kRootTriple1011},                 // 7
    {kRootTriple1011, kRootTriple1011},                 // 8
    {kRootTriple1011, kRootTriple1011},                 // 9
};
constexpr int8_t kSpawnerBlockVerify[] = {-1, 0, 1};

constexpr size_t kMostSpawnerMembers = 42;
struct TSpawnerMemberTable {
    std::array<FfmKey, kMostSpawnerMembers> keys{};
    size_t count = 0;
};
constexpr TSpawnerMemberTable MakeSpawnerMemberTable(uint8_t mode) {
    TSpawnerMemberTable table;
    for (int8_t verify : kSpawnerBlockVerify)
        for (bool log : {true, false}) {
            const uint8_t root = log ? kRootEnteredTriples[mode].logOn : kRootEnteredTriples[mode].logOff;
            for (int t = 0; t < 8; ++t) {
                if (root & (1 << t)) continue;
                const TSpawnerTriple& x = kSpawnerTriples[t];
                table.keys[table.count++] =
                    FfmKey{mode, verify, log, x.useTempRegister, x.limitDepthAfterQueenMove, x.depth};
            }
        }
    return table;
}
template <size_t... M>
constexpr std::array<TSpawnerMemberTable, sizeof...(M)> MakeSpawnerMemberTables(std::index_sequence<M...>) {
    return {{MakeSpawnerMemberTable(uint8_t(M))...}};
}
constexpr std::array<TSpawnerMemberTable, 10> kSpawnerMemberTables =
    MakeSpawnerMemberTables(std::make_index_sequence<10>{});
static_assert(kSpawnerMemberTables[0].count == 42 && kSpawnerMemberTables[2].count == 39 &&
              kSpawnerMemberTables[3].count == 39 && kSpawnerMemberTables[9].count == 42);

} // namespace

SpawnerFamily SpawnerFamilyOf(const FfmKey& key) {
    if (ValueSetIndex(key) < 0) return SpawnerFamily::None;
    for (int t = 0; t < 8; ++t) {
        const TSpawnerTriple& x = kSpawnerTriples[t];
        if (x.useTempRegister != key.useTempRegister || x.limitDepthAfterQueenMove != key.limitDepthAfterQueenMove ||
            x.depth != key.depth)
            continue;
        const TRootEnteredTriples& root = kRootEnteredTriples[key.mode];
        return ((key.log ? root.logOn : root.logOff) & (1 << t)) ? SpawnerFamily::RootEntered
                                                                  : SpawnerFamily::ModeMember;
    }
    return SpawnerFamily::None;
}

std::span<const FfmKey> SpawnerMembersOfMode(uint8_t mode) {
    if (mode >= kSpawnerMemberTables.size()) return {};
    const TSpawnerMemberTable& table = kSpawnerMemberTables[mode];
    return {table.keys.data(), table.count};
}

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
