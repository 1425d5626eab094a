// The split of a forced-mate member over threads: every thread record carries
// the six values of the member that split, so each thread re-enters that very
// member; the member tables of the spawners all name members of the key table.
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "chess/board/search_data.h"
#include "forcedmate/level/forced_mate_level.h"
#include "forcedmate/level/key_table.h"
#include "forcedmate/level/spawner.h"
#include "platform/threads.h"
#include "problems/root_move_solver.h"
#include "search/threads/forced_mate_thread.h"
#include "search/threads/level_threads.h"
#include "support/search_fixture.h"

namespace forcedmate_level_spawner_test {

namespace {

using namespace ffm_keys;

std::string KeyText(const FfmKey& k) {
    return "(" + std::to_string(k.mode) + ", " + std::to_string(k.verify) + ", " + (k.log ? "on" : "off") +
           ", " + std::to_string(k.useTempRegister) + ", " + std::to_string(k.limitDepthAfterQueenMove) +
           ", " + std::to_string(k.depth) + ")";
}

// What each fake thread saw of its record.
struct Seen {
    uint8_t mode, verifyByte, log, useRegister, limit;
    int16_t depth;
    bool startsAboveSplitNode; // its start node is entry m_nPlies + 1 of its own clone's stack
    bool ownClone;
};
std::mutex g_SeenLock;
std::vector<Seen> g_Seen;
const TSearchData* g_pSpawningData = nullptr;

int8_t RecordThread(TFindForcedMateThreadParams& rec) {
    const TChessboard* start = rec.m_pThreadBoard;
    const TSearchData* clone = start->m_pSearchData;
    Seen s{rec.m_nFFMMode,
           rec.m_chVerifyHeuristics,
           rec.m_bLogMoves,
           rec.m_bUseTempRegister,
           rec.m_bLimitDepthAfterQueenMove,
           rec.m_shLookForQuickerMateDepth,
           start == &clone->m_pStack[start->m_nPlies + 1],
           clone != g_pSpawningData && clone == rec.m_pOwnBoard->m_pSearchData};
    std::scoped_lock lock(g_SeenLock);
    g_Seen.push_back(s);
    return 0;
}

struct SplitNode {
    TSearchFixture f;
    TChessboard* node;
    SplitNode() {
        f.SetRoot("k7/8/8/8/8/8/1Q6/K6R w - - 0 1", 15);
        TChessboard& white = f.Play(*f.root, "h1h2");
        node = &f.Play(white, "a8a7");
        g_pSpawningData = f.data;
    }
    // Splits `count` made-up moves with the member's values; the fake threads record what they saw.
    int8_t Split(const FfmKey& key, uint8_t count) {
        g_Seen.clear();
        SetFindForcedMateDispatcher(key.mode, VerifyHeuristicsIndex(uint8_t(key.verify)), key.log,
                                    RecordThread);
        std::vector<TMove> moves;
        for (uint8_t i = 0; i < count; ++i)
            moves.push_back(MakeMove4(i, uint8_t(i + 8)));
        return FindMateMultithreadingLevelFFM(node, count, moves.data(), key);
    }
};

void ExpectRecordsCarry(const FfmKey& key) {
    ASSERT_FALSE(g_Seen.empty()) << KeyText(key);
    for (const Seen& s : g_Seen) {
        EXPECT_EQ(s.mode, key.mode) << KeyText(key);
        EXPECT_EQ(s.verifyByte, uint8_t(key.verify)) << KeyText(key); // -1 travels as the byte 255
        EXPECT_EQ(s.log, key.log ? 1 : 0) << KeyText(key);
        EXPECT_EQ(s.useRegister, key.useTempRegister ? 1 : 0) << KeyText(key);
        EXPECT_EQ(s.limit, key.limitDepthAfterQueenMove ? 1 : 0) << KeyText(key);
        EXPECT_EQ(s.depth, key.depth) << KeyText(key); // -11 travels as the word 0xFFF5
        EXPECT_TRUE(s.startsAboveSplitNode) << KeyText(key);
        EXPECT_TRUE(s.ownClone) << KeyText(key);
    }
}

#define SPAWNER_TEST_KEY(key) key,
const FfmKey kTableKeys[] = {BRENVOLT_FFM_MEMBERS(SPAWNER_TEST_KEY)};
#undef SPAWNER_TEST_KEY

TEST(FindForcedMateSpawner, EveryMemberOfTheTableWritesItsSixValues) {
    SplitNode s;
    s.f.data->m_nThreadsPerLevel = 3;
    for (const FfmKey& key : kTableKeys) {
        EXPECT_EQ(s.Split(key, 5), 0) << KeyText(key);
        EXPECT_EQ(g_Seen.size(), 3u) << KeyText(key);
        ExpectRecordsCarry(key);
    }
    InstallFindForcedMateLevels();
}

// The spawner members the three member lists name: (mode, verification, log,
// temporary register, depth limit after a queen move, quicker-mate depth).
struct ListedMember {
    const char* list;
    FfmKey key;
};
constexpr FfmKey M(int mode, int verify, bool log, bool limit, int depth) {
    return FfmKey{uint8_t(mode), int8_t(verify), log, true, limit, int16_t(depth)};
}
const ListedMember kListedMembers[] = {
    // The log-off members the roots enter.
    {"log off", M(0, 1, false, false, 9)},
    {"log off", M(1, 1, false, false, 9)},
    {"log off", M(2, 1, false, false, 9)},
    {"log off", M(3, 1, false, false, 9)},
    {"log off", M(4, 1, false, false, 9)},
    {"log off", M(5, 1, false, false, 9)},
    {"log off", M(6, 1, false, false, 9)},
    {"log off", M(7, 1, false, false, 11)},
    {"log off", M(8, 1, false, false, 11)},
    {"log off", M(9, 1, false, false, 11)},
    {"log off", M(2, 1, false, false, -11)},
    {"log off", M(0, 0, false, false, 9)},
    {"log off", M(1, 0, false, false, 9)},
    {"log off", M(2, 0, false, false, 9)},
    {"log off", M(3, 0, false, false, 9)},
    {"log off", M(4, 0, false, false, 9)},
    {"log off", M(5, 0, false, false, 9)},
    {"log off", M(6, 0, false, false, 9)},
    {"log off", M(7, 0, false, false, 11)},
    {"log off", M(8, 0, false, false, 11)},
    {"log off", M(9, 0, false, false, 11)},
    {"log off", M(2, 0, false, false, -11)},
    {"log off", M(0, -1, false, false, 9)},
    {"log off", M(1, -1, false, false, 9)},
    {"log off", M(2, -1, false, false, 9)},
    {"log off", M(3, -1, false, false, 9)},
    {"log off", M(4, -1, false, false, 9)},
    {"log off", M(5, -1, false, false, 9)},
    {"log off", M(6, -1, false, false, 9)},
    {"log off", M(2, -1, false, false, -11)},
    // Mixed: modes 7-9 of the partial verification, modes 0-3 verifying with the log.
    {"mixed", M(7, -1, false, false, 11)},
    {"mixed", M(8, -1, false, false, 11)},
    {"mixed", M(9, -1, false, false, 11)},
    {"mixed", M(0, 1, true, false, 9)},
    {"mixed", M(3, 1, true, false, 9)},
    {"mixed", M(1, 1, true, false, 9)},
    {"mixed", M(2, 1, true, false, 9)},
    // The further members: the logged ones, the depth-11 fallbacks, the stand-alone levels.
    {"further", M(4, 1, true, false, 9)},
    {"further", M(5, 1, true, false, 9)},
    {"further", M(6, 1, true, false, 9)},
    {"further", M(7, 1, true, false, 11)},
    {"further", M(8, 1, true, false, 11)},
    {"further", M(9, 1, true, false, 11)},
    {"further", M(0, 0, true, false, 9)},
    {"further", M(3, 0, true, false, 9)},
    {"further", M(1, 0, true, false, 9)},
    {"further", M(2, 0, true, false, 9)},
    {"further", M(4, 0, true, false, 9)},
    {"further", M(5, 0, true, false, 9)},
    {"further", M(6, 0, true, false, 9)},
    {"further", M(7, 0, true, false, 11)},
    {"further", M(8, 0, true, false, 11)},
    {"further", M(9, 0, true, false, 11)},
    {"further", M(0, -1, true, false, 9)},
    {"further", M(3, -1, true, false, 9)},
    {"further", M(1, -1, true, false, 9)},
    {"further", M(2, -1, true, false, 9)},
    {"further", M(4, -1, true, false, 9)},
    {"further", M(5, -1, true, false, 9)},
    {"further", M(6, -1, true, false, 9)},
    {"further", M(7, -1, true, false, 11)},
    {"further", M(8, -1, true, false, 11)},
    {"further", M(9, -1, true, false, 11)},
    {"further", M(2, 1, false, false, 11)},
    {"further", M(3, 1, false, false, 11)},
    {"further", M(2, 0, false, false, 11)},
    {"further", M(3, 0, false, false, 11)},
    {"further", M(2, -1, false, false, 11)},
    {"further", M(3, -1, false, false, 11)},
    {"further", M(0, 0, false, true, 0)},
    {"further", M(3, 0, false, true, 0)},
};

TEST(FindForcedMateSpawner, EveryListedMemberIsAKeyOfTheTableAndWritesItsValues) {
    EXPECT_EQ(std::size(kListedMembers), 30u + 7u + 34u);
    SplitNode s;
    s.f.data->m_nThreadsPerLevel = 2;
    std::set<std::tuple<int, int, bool, bool, bool, int>> listed;
    for (const ListedMember& m : kListedMembers) {
        const FfmKey& k = m.key;
        EXPECT_TRUE(
            listed.insert({k.mode, k.verify, k.log, k.useTempRegister, k.limitDepthAfterQueenMove, k.depth})
                .second)
            << "listed twice: " << KeyText(k);
        EXPECT_NE(FindForcedMateMember(k), nullptr) << m.list << " " << KeyText(k);
        s.Split(k, 4);
        ExpectRecordsCarry(k);
    }
    InstallFindForcedMateLevels();
}

TEST(FindForcedMateSpawner, TheRootWorkersCapCapsTheSplit) {
    SplitNode s;
    TRootMoveSolver solver(2, 2);
    TSearchData* solverData = solver.m_pSearchData;
    static_cast<TChessboard&>(solver) = *s.f.problem.m_pBoard;
    solver.m_pSearchData = solverData;
    TChessboard* own = s.f.problem.m_pBoard;
    s.f.problem.m_pBoard = &solver;
    s.f.problem.m_nBoardThreads = 2;
    s.f.data->m_nThreadsPerLevel = 16;
    for (uint32_t cap : {8u, 1u}) {
        solver.m_nPrevThreadCount = cap;
        s.Split(Key(3, 0, 9), 20);
        // A cap of 1 is no cap: the threads per level decide.
        EXPECT_EQ(g_Seen.size(), cap == 8 ? 8u : 16u) << cap;
    }
    s.f.problem.m_pBoard = own;
    InstallFindForcedMateLevels();
}

TEST(FindForcedMateSpawner, WorkerStacksGrowWithTheRootPlies) {
    const size_t factor = platform::kSanitizerStackFactor;
    EXPECT_EQ(SearchThreadStackBytes(511), size_t(1048576) * factor);
    EXPECT_EQ(SearchThreadStackBytes(512), size_t(1048576) * factor);
    EXPECT_EQ(SearchThreadStackBytes(700), size_t(1433600) * factor);
}

} // namespace

}  // namespace forcedmate_level_spawner_test
