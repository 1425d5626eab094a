// The key table of the forced-mate members and the dispatch of the
// forced-mate threads through it, and the spawner that writes a member's
// six values into every thread record.
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "forcedmate/level/forced_mate_level.h"
#include "forcedmate/level/key_table.h"
#include "forcedmate/level/spawner.h"
#include "search/findmate/multithreading_level.h"
#include "search/threads/forced_mate_thread.h"
#include "services/moves_log.h"
#include "support/log_folder.h"
#include "support/search_fixture.h"
#include "support/temp_dir.h"

namespace forcedmate_level_dispatch_test {

namespace {

using namespace ffm_keys;

struct TableCase {
    FfmKey key;
    FindForcedMateLevelFn level;
};
#define FFM_TEST_CASE(key) TableCase{key, &FindForcedMateLevel<key>},
const TableCase kTable[] = {BRENVOLT_FFM_MEMBERS(FFM_TEST_CASE)};
#undef FFM_TEST_CASE

std::string KeyText(const FfmKey& k) {
    return "(" + std::to_string(k.mode) + ", " + std::to_string(k.verify) + ", " + (k.log ? "on" : "off") +
           ", " + std::to_string(k.useTempRegister) + ", " + std::to_string(k.limitDepthAfterQueenMove) +
           ", " + std::to_string(k.depth) + ")";
}

void WriteKey(TFindForcedMateThreadParams& r, const FfmKey& k) {
    r.m_nFFMMode = k.mode;
    r.m_chVerifyHeuristics = uint8_t(k.verify);
    r.m_bLogMoves = k.log;
    r.m_bUseTempRegister = k.useTempRegister;
    r.m_bLimitDepthAfterQueenMove = k.limitDepthAfterQueenMove;
    r.m_shLookForQuickerMateDepth = k.depth;
}

TEST(FindForcedMateDispatch, EveryKeyOfTheTableReachesItsMember) {
    InstallFindForcedMateLevels();
    std::set<std::string> seen;
    for (const TableCase& c : kTable) {
        EXPECT_TRUE(seen.insert(KeyText(c.key)).second) << "listed twice: " << KeyText(c.key);
        EXPECT_EQ(FindForcedMateMember(c.key), c.level) << KeyText(c.key);
        // Through the thread procedure, on a node that mates at once.
        TSearchFixture f;
        f.SetRoot("k7/8/1K6/8/8/8/8/7R w - - 0 1", 1);
        TFindForcedMateThreadParams rec;
        WriteKey(rec, c.key);
        EXPECT_EQ(KeyOfRecord(rec), c.key) << KeyText(c.key);
        rec.m_pThreadBoard = f.root;
        rec.m_chState = LEVEL_THREAD_RUNNING;
        FindMateMultithreadingLevelThreadProcFFM(&rec);
        EXPECT_EQ(rec.m_chResult.load(), 1) << KeyText(c.key);
    }
    // The members the roots enter (69): modes 0-9 log off with each of the
    // three verifications, each with its entry level and depth-11 mode-2/3
    // members, and modes 0-9 log on with each verification; and the three
    // stand-alone levels.
    EXPECT_EQ(std::size(kTable), 72u);
    int logged = 0, entries = 0;
    for (const TableCase& c : kTable) {
        logged += c.key.log;
        entries += c.key.depth == -11;
        EXPECT_FALSE(c.key.log && c.key.depth != (c.key.mode >= 7 ? 11 : 9)) << KeyText(c.key);
    }
    EXPECT_EQ(logged, 30);
    EXPECT_EQ(entries, 3);
}

TEST(FindForcedMateDispatch, AKeyWithoutAMemberThrowsTheDepthError) {
    InstallFindForcedMateLevels();
    for (const FfmKey& key :
         {Key(5, 1, 7), kAnalyserMode2, Key(3, 1, 10, true), FfmKey{2, 1, true, true, false, -11},
          FfmKey{2, -1, true, true, false, 13}, Key(3, 0, 3, true), Key(0, 0, 3), Key(3, 1, 0, true)}) {
        EXPECT_EQ(FindForcedMateMember(key), nullptr) << KeyText(key);
        TSearchFixture f;
        f.SetRoot("k7/8/1K6/8/8/8/8/7R w - - 0 1", 1);
        TFindForcedMateThreadParams rec;
        WriteKey(rec, key);
        rec.m_pThreadBoard = f.root;
        try {
            DispatchFindForcedMateLevel(rec);
            ADD_FAILURE() << "no error for " << KeyText(key);
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Error: no implementation in FindMateMultithreadingLevelThreadProcFFM for "
                                   "m_shLookForQuickerMateDepth");
        }
        rec.m_chState = LEVEL_THREAD_RUNNING;
        FindMateMultithreadingLevelThreadProcFFM(&rec);
        EXPECT_EQ(rec.m_chResult.load(), 0) << KeyText(key);
        EXPECT_EQ(rec.m_chState.load(), LEVEL_THREAD_DONE);
    }
}

TEST(FindForcedMateDispatch, ALoggedRecordRunsItsMemberWithTheThreadsAllowance) {
    // The ladder mates in three: beyond a short allowance, within the thread's.
    constexpr const char* kLadder = "8/8/6k1/1R6/8/8/8/R6K w - - 0 1";
    constexpr FfmKey kKey = Logged(5, 0, 9);
    InstallFindForcedMateLevels();
    ASSERT_EQ(FindForcedMateMember(kKey), &FindForcedMateLevel<kKey>);
    TempDir dir;
    SetMovesLogDirectory(dir.Path());
    TSearchFixture f;
    f.SetRoot(kLadder, 5);
    EXPECT_EQ(FindForcedMateLevel<kKey>(f.root, 2), 0);
    TFindForcedMateThreadParams rec;
    WriteKey(rec, kKey);
    rec.m_pThreadBoard = f.root;
    rec.m_chState = LEVEL_THREAD_RUNNING;
    FindMateMultithreadingLevelThreadProcFFM(&rec);
    EXPECT_EQ(rec.m_chResult.load(), 1);
    SetMovesLogDirectory(TestLogFolder());
}

TEST(FindForcedMateDispatch, ANewRecordCarriesNoMembersValues) {
    TFindForcedMateThreadParams rec;
    EXPECT_EQ(rec.m_shLookForQuickerMateDepth, -9);
    EXPECT_EQ(rec.m_bUseTempRegister, 1);
    EXPECT_EQ(rec.m_chVerifyHeuristics, 255);
    EXPECT_EQ(rec.m_nFFMMode, 0);
    EXPECT_EQ(rec.m_bLimitDepthAfterQueenMove, 0);
    EXPECT_EQ(rec.m_chResult.load(), -2);
    EXPECT_EQ(FindForcedMateMember(KeyOfRecord(rec)), nullptr);
}

std::mutex g_Lock;
std::vector<std::pair<FfmKey, std::vector<uint8_t>>> g_Runs;

int8_t RecordRun(TFindForcedMateThreadParams& rec) {
    std::vector<uint8_t> dealt;
    for (int i = 0; i < rec.m_nDealtMoves; ++i)
        dealt.push_back(rec.m_pDealtMoves[i].from);
    std::scoped_lock lock(g_Lock);
    g_Runs.emplace_back(KeyOfRecord(rec), dealt);
    return 0;
}

TEST(FindForcedMateSpawner, FiveMovesOverTwoThreadsRunTheSplittingMember) {
    TSearchFixture f;
    f.SetRoot("k7/8/8/8/8/8/1Q6/K6R w - - 0 1", 15);
    TChessboard& white = f.Play(*f.root, "h1h2");
    TChessboard& node = f.Play(white, "a8a7");
    f.data->m_nThreadsPerLevel = 2;
    for (const FfmKey& key : {Key(3, 1, 9), kEntryUnverified}) {
        g_Runs.clear();
        SetFindForcedMateDispatcher(key.mode, VerifyHeuristicsIndex(uint8_t(key.verify)), false, RecordRun);
        TMove moves[5];
        for (uint8_t i = 0; i < 5; ++i)
            moves[i] = MakeMove4(i, uint8_t(i + 8));
        EXPECT_EQ(FindMateMultithreadingLevelFFM(&node, 5, moves, key), 0);
        ASSERT_EQ(g_Runs.size(), 2u);
        std::set<std::vector<uint8_t>> shares;
        for (const auto& [k, dealt] : g_Runs) {
            EXPECT_EQ(k, key) << KeyText(key);
            shares.insert(dealt);
        }
        EXPECT_EQ(shares, (std::set<std::vector<uint8_t>>{{0, 2, 4}, {1, 3}}));
    }
    InstallFindForcedMateLevels();
}

} // namespace

}  // namespace forcedmate_level_dispatch_test
