// The spawners of the forced-mate members: each value set of a threat mode's
// thread dispatch has exactly one spawner (the roots' own or one of the mode's
// spawner members), which hands that value set to its threads; the numbering
// of a split's threads; a mate published before its thread has ended; a stop
// of all threads left to the threads themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "chess/board/search_data.h"
#include "forcedmate/level/forced_mate_level.h"
#include "forcedmate/level/key_table.h"
#include "forcedmate/level/spawner.h"
#include "platform/system.h"
#include "platform/threads.h"
#include "problems/problem.h"
#include "problems/thread_ordinals.h"
#include "search/findmate/multithreading_level.h"
#include "search/threads/forced_mate_thread.h"
#include "search/threads/level_threads.h"
#include "support/search_fixture.h"

namespace forcedmate_level_spawner_members_test {

namespace {

constexpr FfmKey V(int mode, int verify, bool log, bool reg, bool limit, int depth) {
    return FfmKey{uint8_t(mode), int8_t(verify), log, reg, limit, int16_t(depth)};
}

std::string Show(const FfmKey& k) {
    return "(" + std::to_string(k.mode) + ", " + std::to_string(k.verify) + ", " + (k.log ? "on" : "off") +
           ", " + std::to_string(k.useTempRegister) + ", " + std::to_string(k.limitDepthAfterQueenMove) +
           ", " + std::to_string(k.depth) + ")";
}

// Polls until the condition holds; false after three seconds (a test then
// fails instead of hanging).
bool AwaitCondition(const std::function<bool()>& condition) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        platform::YieldThread();
    }
    return true;
}

// What each fake thread saw of its record.
struct SeenRecord {
    FfmKey key;
    uint8_t verifyByte;
    int16_t recordNo, cloneNo;
    bool startsAboveSplitNode; // the start node is entry m_nPlies + 1 of the thread's own clone
};
const TSearchData* g_pSpawningData = nullptr;
std::mutex g_SeenMutex;
std::vector<SeenRecord> g_vSeen;

bool StartsAboveSplitNode(const TFindForcedMateThreadParams& rec) {
    const TChessboard* start = rec.m_pThreadBoard;
    const TSearchData* clone = start->m_pSearchData;
    return clone != g_pSpawningData && clone == rec.m_pOwnBoard->m_pSearchData &&
           start == &clone->m_pStack[start->m_nPlies + 1];
}

int8_t NoteRecord(TFindForcedMateThreadParams& rec) {
    SeenRecord s{V(rec.m_nFFMMode, int8_t(rec.m_chVerifyHeuristics), rec.m_bLogMoves != 0,
                   rec.m_bUseTempRegister != 0, rec.m_bLimitDepthAfterQueenMove != 0,
                   rec.m_shLookForQuickerMateDepth),
                 rec.m_chVerifyHeuristics, rec.m_shThreadNo, rec.m_pThreadBoard->m_pSearchData->m_shThreadNo,
                 StartsAboveSplitNode(rec)};
    std::scoped_lock lock(g_SeenMutex);
    g_vSeen.push_back(s);
    return 0;
}

// A White-to-move node `moves` full moves below the root of a solve.
struct SpawnerNode {
    TSearchFixture f;
    TChessboard* node;
    explicit SpawnerNode(int moves = 1) {
        f.SetRoot("k7/8/8/8/8/8/1Q6/K6R w - - 0 1", 15);
        node = f.root;
        const char* line[] = {"h1h2", "a8a7", "h2h1", "a7a8"};
        for (int i = 0; i < 2 * moves; ++i)
            node = &f.Play(*node, line[i % 4]);
        g_pSpawningData = f.data;
    }
    ~SpawnerNode() { InstallFindForcedMateLevels(); }
    // Splits `count` made-up moves with the spawner of `key`; every thread
    // only notes what its record carries.
    int8_t Split(const FfmKey& key, uint8_t count) {
        g_vSeen.clear();
        SetFindForcedMateDispatcher(key.mode, VerifyHeuristicsIndex(uint8_t(key.verify)), key.log,
                                    NoteRecord);
        std::vector<TMove> moves;
        for (uint8_t i = 0; i < count; ++i)
            moves.push_back(MakeMove4(i, uint8_t(i + 8)));
        return FindMateMultithreadingLevelFFM(node, count, moves.data(), key);
    }
};

// The value sets of a threat mode that the thread dispatch accepts.
std::vector<FfmKey> DispatchValueSets(int mode) {
    std::vector<FfmKey> sets;
    for (int verify : {-1, 0, 1})
        for (bool log : {true, false})
            for (bool reg : {true, false})
                for (bool limit : {true, false})
                    for (int depth : {9, 11})
                        sets.push_back(V(mode, verify, log, reg, limit, depth));
    return sets;
}

// The members the roots enter (directly or through the members they reach)
// whose values are value sets of the dispatch: their splits are the roots'
// spawners.
#define SPAWNER_MEMBERS_ROOT_KEY(key) key,
const FfmKey kRootEnteredMembers[] = {BRENVOLT_FFM_MEMBERS(SPAWNER_MEMBERS_ROOT_KEY)};
#undef SPAWNER_MEMBERS_ROOT_KEY

std::vector<FfmKey> RootEnteredSpawners(int mode) {
    std::vector<FfmKey> keys;
    for (const FfmKey& k : kRootEnteredMembers)
        if (k.mode == mode && (k.depth == 9 || k.depth == 11)) keys.push_back(k);
    return keys;
}

// The (register, queen-move limit, depth) sets whose splits the roots reach,
// the same for every verification: (1, 0, 9) in modes 0-6 and (1, 0, 11) in
// modes 7-9; modes 2 and 3 add (1, 0, 11) with the log off, the members below
// the queen-capture entry.
bool IsRootEnteredSet(const FfmKey& k) {
    if (!k.useTempRegister || k.limitDepthAfterQueenMove) return false;
    if (k.depth == (k.mode >= 7 ? 11 : 9)) return true;
    return (k.mode == 2 || k.mode == 3) && !k.log && k.depth == 11;
}

// The spawner members of a threat mode in dispatch order: blocks of
// verification -1, 0, 1, each with the moves log on, then off; within a
// block register 1 before 0, queen-move limit 1 before 0, depth 9 before 11.
std::vector<FfmKey> SpawnerMembersOfMode(int mode) {
    std::vector<FfmKey> members;
    for (const FfmKey& k : DispatchValueSets(mode))
        if (!IsRootEnteredSet(k)) members.push_back(k);
    return members;
}

// The spawner members per threat mode, and rows of the member tables by
// their number (from 1) in the table of their mode.
constexpr size_t kSpawnerMembersPerMode[10] = {42, 42, 39, 39, 42, 42, 42, 42, 42, 42};
struct MemberRow {
    int row;
    FfmKey key;
};
const MemberRow kMemberRows[] = {
    {1, V(0, -1, true, true, true, 9)},      {42, V(0, 1, false, false, false, 11)},
    {3, V(1, -1, true, true, false, 11)},    {25, V(1, 0, false, false, true, 9)},
    {8, V(2, -1, false, true, true, 9)},     {10, V(2, -1, false, false, true, 9)},
    {13, V(2, -1, false, false, false, 11)}, {14, V(2, 0, true, true, true, 9)},
    {26, V(2, 0, false, false, false, 11)},  {29, V(3, 1, true, true, false, 11)},
    {34, V(3, 1, false, true, true, 9)},     {19, V(4, 0, true, false, true, 11)},
    {38, V(5, 1, false, true, false, 11)},   {10, V(6, -1, false, true, false, 11)},
    {3, V(7, -1, true, true, false, 9)},     {17, V(7, 0, true, true, false, 9)},
    {31, V(8, 1, true, true, false, 9)},     {42, V(9, 1, false, false, false, 11)},
};

TEST(SpawnerMemberTables, EveryValueSetOfAModeHasExactlyOneSpawnerWritingItsValues) {
    SpawnerNode s;
    s.f.data->m_nThreadsPerLevel = 2;
    for (int mode = 0; mode <= 9; ++mode) {
        const std::vector<FfmKey> members = SpawnerMembersOfMode(mode);
        const std::vector<FfmKey> roots = RootEnteredSpawners(mode);
        EXPECT_EQ(members.size(), kSpawnerMembersPerMode[mode]) << "mode " << mode;
        EXPECT_EQ(roots.size(), 48 - kSpawnerMembersPerMode[mode]) << "mode " << mode;

        std::map<std::string, int> spawners;
        auto check = [&](const FfmKey& key, bool rootEntered) {
            ++spawners[Show(key)];
            EXPECT_EQ(key.mode, mode) << Show(key);
            EXPECT_EQ(IsRootEnteredSet(key), rootEntered) << Show(key);
            EXPECT_EQ(s.Split(key, 3), 0) << Show(key);
            ASSERT_EQ(g_vSeen.size(), 2u) << Show(key);
            for (const SeenRecord& seen : g_vSeen) {
                EXPECT_EQ(seen.key, key) << Show(key) << " wrote " << Show(seen.key);
                EXPECT_EQ(seen.verifyByte, uint8_t(key.verify)) << Show(key); // -1 travels as 255
                EXPECT_TRUE(seen.startsAboveSplitNode) << Show(key);
            }
        };
        for (const FfmKey& key : members)
            check(key, false);
        for (const FfmKey& key : roots)
            check(key, true);

        for (const FfmKey& key : DispatchValueSets(mode)) {
            EXPECT_EQ(spawners[Show(key)], 1) << "spawners of " << Show(key);
            EXPECT_NE(FindForcedMateMember(key), nullptr) << Show(key);
        }
        EXPECT_EQ(spawners.size(), 48u) << "mode " << mode;
    }
}

TEST(SpawnerMemberTables, RowsStandInDispatchOrder) {
    for (const MemberRow& r : kMemberRows) {
        const std::vector<FfmKey> members = SpawnerMembersOfMode(r.key.mode);
        ASSERT_LE(size_t(r.row), members.size()) << Show(r.key);
        EXPECT_EQ(members[size_t(r.row - 1)], r.key) << "row " << r.row << " of mode " << int(r.key.mode)
                                                     << " is " << Show(members[size_t(r.row - 1)]);
    }
}

// With four threads per level and no root solver (fan-out 4): root-move
// worker 2 splitting one move below the root numbers its threads 12 to 15,
// and thread 13 of such a split, one move deeper, 56 to 59.
TEST(SpawnerThreadOrdinals, SplitsNumberTheirThreadsFromTheFirstOrdinal) {
    struct Case {
        int moves;
        int16_t threadNo;
        std::vector<int16_t> ordinals;
    };
    const Case cases[] = {{1, 2, {12, 13, 14, 15}}, {2, 13, {56, 57, 58, 59}}};
    for (const Case& c : cases) {
        SpawnerNode s(c.moves);
        s.f.problem.m_nMultithreadingLevels = 4;
        s.f.data->m_nThreadsPerLevel = 4;
        s.f.data->m_shThreadNo = c.threadNo;
        ASSERT_EQ(GetThreadOrdinal(*s.node), c.ordinals.front());
        EXPECT_EQ(s.Split(SpawnerMembersOfMode(5)[0], 9), 0);
        std::vector<int16_t> ordinals;
        for (const SeenRecord& seen : g_vSeen) {
            EXPECT_EQ(seen.cloneNo, seen.recordNo);
            ordinals.push_back(seen.recordNo);
        }
        std::sort(ordinals.begin(), ordinals.end());
        EXPECT_EQ(ordinals, c.ordinals) << "thread " << c.threadNo << ", moves " << c.moves;
        s.f.data->m_shThreadNo = 0;
    }
}

// Thread 1 publishes its mate and lives on; thread 0 then ends with no mate,
// so the level takes thread 0's handle first. The published mate ends the
// level all the same: thread 2, still searching, is stopped; thread 0 (done)
// and thread 1 (done) are not.
std::atomic<int32_t> g_nFirstOrdinal{0};
std::atomic<bool> g_bMatePublished{false};
std::atomic<bool> g_bThirdEnded{false};
std::atomic<int> g_nThirdStopTarget{-99};

uint32_t MateBeforeItsThreadEndsProc(void* arg) {
    auto& rec = *static_cast<TFindForcedMateThreadParams*>(arg);
    if (!WaitForLevelRelease(rec)) return 1;
    HandOverDealtMoves(rec);
    const TChessProblem* problem = rec.m_pThreadBoard->m_pProblem;
    const int16_t own = rec.m_shThreadNo;
    switch (own - g_nFirstOrdinal.load()) {
    case 0:
        AwaitCondition([] { return g_bMatePublished.load(); });
        PublishLevelThreadResult(rec, 0);
        break;
    case 1:
        PublishLevelThreadResult(rec, 1);
        g_bMatePublished = true;
        // No look at the record any more: the thread only waits before it ends.
        AwaitCondition([] { return g_bThirdEnded.load(); });
        break;
    default:
        if (AwaitCondition([&] {
                const int16_t target = problem->m_shControlThreadNo.load();
                return problem->m_nControl.load() == 3 && (target == own || target == -1);
            }))
            g_nThirdStopTarget = problem->m_shControlThreadNo.load();
        PublishLevelThreadResult(rec, 0);
        g_bThirdEnded = true;
        break;
    }
    return 1;
}

TEST(SpawnerLevelEnd, MatePublishedBeforeItsThreadEndsStopsTheOthers) {
    SpawnerNode s;
    s.f.data->m_nThreadsPerLevel = 3;
    g_nFirstOrdinal = GetThreadOrdinal(*s.node);
    g_bMatePublished = false;
    g_bThirdEnded = false;
    g_nThirdStopTarget = -99;
    TFindForcedMateThreadParams instance;
    std::vector<TMove> moves = {MakeMove4(1, 9), MakeMove4(2, 10), MakeMove4(3, 11)};
    const int8_t result =
        RunMultithreadingLevel(s.node, 3, moves.data(), instance, MateBeforeItsThreadEndsProc);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(g_nThirdStopTarget.load(), g_nFirstOrdinal.load() + 2); // stopped by the level, on its own
    EXPECT_EQ(s.f.problem.m_nControl.load(), 0);                      // running again afterwards
}

// A stop of all threads reaches every thread of a split by itself: the level
// hands nothing down, and the stop stays as it was set.
std::atomic<int> g_nSearching{0};
std::vector<int16_t> g_vStopTargets;

int8_t SearchUntilStopped(TFindForcedMateThreadParams& rec) {
    const TChessProblem* problem = rec.m_pThreadBoard->m_pProblem;
    const int16_t own = rec.m_shThreadNo;
    ++g_nSearching;
    const bool stopped = AwaitCondition([&] {
        const int16_t target = problem->m_shControlThreadNo.load();
        return problem->m_nControl.load() == 3 && (target == own || target == -1);
    });
    std::scoped_lock lock(g_SeenMutex);
    g_vStopTargets.push_back(stopped ? problem->m_shControlThreadNo.load() : int16_t(-99));
    return 0;
}

struct LevelOnItsOwnThread {
    TChessboard* node = nullptr;
    FfmKey key;
    std::vector<TMove> moves;
    int8_t result = 42;
    platform::Thread thread;

    static uint32_t Proc(void* arg) {
        auto* self = static_cast<LevelOnItsOwnThread*>(arg);
        self->result = FindMateMultithreadingLevelFFM(self->node, uint8_t(self->moves.size()),
                                                      self->moves.data(), self->key);
        return 0;
    }
};

TEST(SpawnerLevelEnd, StopOfAllThreadsIsNotHandedDown) {
    SpawnerNode s;
    s.f.data->m_nThreadsPerLevel = 3;
    const FfmKey key = SpawnerMembersOfMode(7)[5];
    SetFindForcedMateDispatcher(key.mode, VerifyHeuristicsIndex(uint8_t(key.verify)), key.log,
                                SearchUntilStopped);
    g_nSearching = 0;
    g_vStopTargets.clear();
    LevelOnItsOwnThread level;
    level.node = s.node;
    level.key = key;
    level.moves = {MakeMove4(1, 9), MakeMove4(2, 10), MakeMove4(3, 11), MakeMove4(4, 12)};
    level.thread = platform::Thread::Start(LevelOnItsOwnThread::Proc, &level, 8 << 20);
    ASSERT_TRUE(level.thread);
    EXPECT_TRUE(AwaitCondition([] { return g_nSearching.load() == 3; }));
    EXPECT_TRUE(s.f.problem.SetSolvingState(3, -1));
    if (!level.thread.Wait(10000)) {
        ADD_FAILURE() << "the level did not end";
        std::_Exit(1);
    }
    EXPECT_EQ(level.result, 0);
    EXPECT_EQ(g_vStopTargets, (std::vector<int16_t>{-1, -1, -1})); // each thread saw the stop of all
    EXPECT_EQ(s.f.problem.m_nControl.load(), 3);
    EXPECT_EQ(s.f.problem.m_shControlThreadNo.load(), -1);
}

} // namespace

} // namespace forcedmate_level_spawner_members_test
