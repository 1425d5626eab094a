// The members that only thread records reach: every value set of the thread
// dispatch, the depths that reach none, the register-free members, the depth
// limit after a queen move, the quicker-mate depth of a short budget and the
// progress report.
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "forcedmate/level/forced_mate_level.h"
#include "forcedmate/level/key_table.h"
#include "globalreg/engine_progress.h"
#include "search/findmate/multithreading_level.h"
#include "search/threads/forced_mate_thread.h"
#include "services/moves_log.h"
#include "support/log_folder.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"
#include "support/temp_dir.h"

namespace forcedmate_level_value_sets_test {

namespace {

using namespace ffm_keys;

// 1.Rh8# at once.
constexpr const char* kMateInOne = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
// White has no check at all (and no quick mate).
constexpr const char* kNoChecks = "k7/8/8/8/8/8/P7/7K w - - 0 1";

constexpr FfmKey Make(int mode, int verify, bool log, bool reg, bool limit, int depth) {
    return FfmKey{uint8_t(mode), int8_t(verify), log, reg, limit, int16_t(depth)};
}

std::string Text(const FfmKey& k) {
    return "(" + std::to_string(k.mode) + ", " + std::to_string(k.verify) + ", " + (k.log ? "on" : "off") +
           ", " + std::to_string(k.useTempRegister) + ", " + std::to_string(k.limitDepthAfterQueenMove) +
           ", " + std::to_string(k.depth) + ")";
}

void Write(TFindForcedMateThreadParams& r, const FfmKey& k) {
    r.m_nFFMMode = k.mode;
    r.m_chVerifyHeuristics = uint8_t(k.verify);
    r.m_bLogMoves = k.log;
    r.m_bUseTempRegister = k.useTempRegister;
    r.m_bLimitDepthAfterQueenMove = k.limitDepthAfterQueenMove;
    r.m_shLookForQuickerMateDepth = k.depth;
}

// The thread's result for a record with key `k` started on the mate in one.
int8_t RunThread(const FfmKey& k) {
    TSearchFixture f;
    f.SetRoot(kMateInOne, 1);
    TFindForcedMateThreadParams rec;
    Write(rec, k);
    rec.m_pThreadBoard = f.root;
    rec.m_chState = LEVEL_THREAD_RUNNING;
    FindMateMultithreadingLevelThreadProcFFM(&rec);
    EXPECT_EQ(rec.m_chState.load(), LEVEL_THREAD_DONE) << Text(k);
    return rec.m_chResult.load();
}

TEST(ForcedMateValueSets, EveryValueSetOfTheDispatchReachesAMemberOfItsOwn) {
    InstallFindForcedMateLevels();
    TempDir dir;
    SetMovesLogDirectory(dir.Path());
    std::set<FindForcedMateLevelFn> members;
    int sets = 0;
    for (int mode = 0; mode <= 9; ++mode)
        for (int verify : {1, 0, -1})
            for (bool log : {false, true})
                for (bool reg : {false, true})
                    for (bool limit : {false, true})
                        for (int depth : {9, 11}) {
                            const FfmKey k = Make(mode, verify, log, reg, limit, depth);
                            ++sets;
                            const FindForcedMateLevelFn member = FindForcedMateMember(k);
                            ASSERT_NE(member, nullptr) << Text(k);
                            members.insert(member);
                            EXPECT_EQ(RunThread(k), 1) << Text(k);
                            // Any non-zero register or queen-move byte is that value on.
                            for (uint8_t byte : {uint8_t(2), uint8_t(5), uint8_t(7), uint8_t(255)}) {
                                TFindForcedMateThreadParams rec;
                                Write(rec, k);
                                if (reg) rec.m_bUseTempRegister = byte;
                                if (limit) rec.m_bLimitDepthAfterQueenMove = byte;
                                EXPECT_EQ(FindForcedMateMember(KeyOfRecord(rec)), member)
                                    << Text(k) << " byte " << int(byte);
                            }
                        }
    EXPECT_EQ(sets, 480);
    EXPECT_EQ(members.size(), 480u) << "two value sets share a member";
    SetMovesLogDirectory(TestLogFolder());
}

TEST(ForcedMateValueSets, ModeZeroRecordsOfOtherDepthsReachNoMember) {
    InstallFindForcedMateLevels();
    struct Family {
        int verify;
        bool log;
        FindForcedMateLevelFn rootEntered;
    } families[] = {
        {-1, true, &FindForcedMateLevel<Logged(0, -1, 9)>},
        {-1, false, &FindForcedMateLevel<Key(0, -1, 9)>},
        {0, true, &FindForcedMateLevel<Logged(0, 0, 9)>},
    };
    for (const Family& fam : families) {
        // (register 1, no limit, depth 9) is the member the roots enter.
        EXPECT_EQ(FindForcedMateMember(Make(0, fam.verify, fam.log, true, false, 9)), fam.rootEntered);
        for (bool reg : {false, true})
            for (bool limit : {false, true})
                for (int depth : {10, 0, -11}) {
                    const FfmKey k = Make(0, fam.verify, fam.log, reg, limit, depth);
                    EXPECT_EQ(FindForcedMateMember(k), nullptr) << Text(k);
                    TSearchFixture f;
                    f.SetRoot(kMateInOne, 1);
                    TFindForcedMateThreadParams rec;
                    Write(rec, k);
                    rec.m_pThreadBoard = f.root;
                    try {
                        DispatchFindForcedMateLevel(rec);
                        ADD_FAILURE() << "no error for " << Text(k);
                    } catch (const std::runtime_error& e) {
                        EXPECT_STREQ(e.what(), "Error: no implementation in FindMateMultithreadingLevelThreadProcFFM "
                                               "for m_shLookForQuickerMateDepth");
                    }
                    EXPECT_EQ(RunThread(k), 0) << Text(k);
                }
    }
}

// 1.Qe8+ Nf8 (the only reply) 2.Qxf8#. The black officers on the inner
// squares b2-g7: the knight d7 and the bishop c3, and with `third` the knight b6.
std::string QueenCheckFen(bool third) {
    return std::string("7k/3n2pp/") + (third ? "1n6" : "8") + "/8/8/2b4K/4Q3/8 w - - 0 1";
}

TEST(ForcedMateValueSets, AQueenMoveAgainstAThinDefenceLimitsTheChildToFourMoves) {
    // The child of the reply proves its mate and stores it within the smaller
    // of its plies (13) and its budget: 7 plies for a child of 4 moves, 13
    // for one of 19. The stand-alone mode-0 level makes no lookups, so the
    // child's own move loop proves the mate.
    struct Case {
        uint16_t n;
        bool third, limit;
        uint16_t stored;
    } cases[] = {
        {20, false, true, 7},  // two officers: 4 moves
        {20, true, true, 13},  // three: n - 1 = 19
        {20, false, false, 13}, // no limit
        {5, false, true, 7},   // n - 1 = 4 either way
        {5, true, true, 7},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(QueenCheckFen(c.third), 15);
        node.m_nRootPlies = 17;
        const int8_t r = c.limit ? FindForcedMateLevel<kStandAloneMode0>(&node, c.n)
                                 : FindForcedMateLevel<Key(0, 0, 0)>(&node, c.n);
        EXPECT_EQ(r, 1);
        TChessboard& reply = f.Play(f.Play(node, "e2e8"), "d7f8");
        EXPECT_EQ(f.RegisterAnswer(reply, c.stored), REG_MATE) << c.n << " " << c.third << " " << c.limit;
        EXPECT_NE(f.RegisterAnswer(reply, uint16_t(c.stored - 2)), REG_MATE)
            << c.n << " " << c.third << " " << c.limit;
    }
}

TEST(ForcedMateValueSets, AShortBudgetSetsTheDepthOfTheQuickerMateLookup) {
    // The lookup's mate is stored within its depth: min(B - 2, plies, 11).
    struct Case {
        uint16_t n; // B = 2n - 1
        uint16_t depth;
    } cases[] = {{8, 11}, {4, 5}};
    for (const Case& c : cases) {
        for (bool eleven : {false, true}) {
            TSearchFixture f;
            TChessboard& node = f.SetRoot(kMateInOne, 21);
            node.m_nRootPlies = 23;
            const int8_t r = eleven ? FindForcedMateLevel<Key(0, -1, 11)>(&node, c.n)
                                    : FindForcedMateLevel<Key(0, -1, 9)>(&node, c.n);
            EXPECT_EQ(r, 1);
            EXPECT_EQ(f.RegisterAnswer(node, c.depth), REG_MATE) << c.n << " " << eleven;
            EXPECT_NE(f.RegisterAnswer(node, uint16_t(c.depth - 2)), REG_MATE) << c.n << " " << eleven;
        }
    }
}

// The lookups below the level report for their own nodes: only the calls
// for the level's node count.
int g_nProgressCalls = 0;
const TChessboard* g_pProgressNode = nullptr;
void CountProgress(TChessboard* node, const void*) {
    if (node == g_pProgressNode) ++g_nProgressCalls;
}

TEST(ForcedMateValueSets, OnlyTheDepthNineMembersReportProgress) {
    // The quicker-mate lookup reports once for the node in both members: the
    // depth-9 member's own report is the difference.
    struct Case {
        uint16_t plies, rootPlies;
        int ownReports;
    } cases[] = {
        {43, 54, 1}, // 11 plies played
        {43, 53, 0}, // 10 played
        {11, 11, 1}, // 11 plies left: always
        {13, 30, 0},
    };
    const EngineProgressCallback before = GetEngineProgressCallback();
    SetEngineProgressCallback(CountProgress);
    for (const Case& c : cases) {
        int calls[2];
        for (int eleven = 0; eleven < 2; ++eleven) {
            TSearchFixture f;
            TChessboard& node = f.SetRoot(kNoChecks, c.plies);
            node.m_nRootPlies = c.rootPlies;
            g_nProgressCalls = 0;
            g_pProgressNode = &node;
            const int8_t r = eleven ? FindForcedMateLevel<Make(0, 0, false, false, true, 11)>(&node, 100)
                                    : FindForcedMateLevel<Make(0, 0, false, false, true, 9)>(&node, 100);
            EXPECT_EQ(r, 0);
            calls[eleven] = g_nProgressCalls;
        }
        EXPECT_EQ(calls[0] - calls[1], c.ownReports) << c.plies << " " << c.rootPlies;
    }
    SetEngineProgressCallback(before);
}

// A moves log of its own folder; the thread's file is open before the level runs.
struct LoggedRun {
    TempDir dir;
    TSearchFixture f;
    LoggedRun() {
        SetMovesLogDirectory(dir.Path());
        f.problem.m_nId = 60;
    }
    ~LoggedRun() { SetMovesLogDirectory(TestLogFolder()); }
    std::string Log() {
        if (f.data->m_pMovesLog) std::fflush(f.data->m_pMovesLog);
        return ReadWholeFile(dir.File("MovesLogger_problem60_thread0.log"));
    }
};

TEST(ForcedMateValueSets, WithoutTheRegisterAShortSolveAnswersAndLogsAlike) {
    // Roots of 9 plies or fewer neither look up nor store: the register and
    // register-free members search the same nodes.
    using LevelFn = int8_t (*)(TChessboard*, uint16_t);
    struct Pair {
        int mode;
        LevelFn with, without;
    } pairs[] = {
        {0, &FindForcedMateLevel<Make(0, -1, true, true, false, 9)>,
         &FindForcedMateLevel<Make(0, -1, true, false, false, 9)>},
        {1, &FindForcedMateLevel<Make(1, 1, true, true, false, 11)>,
         &FindForcedMateLevel<Make(1, 1, true, false, false, 11)>},
    };
    int runs = 0, mates = 0;
    for (const PublishedProblem& p : ReadPublishedDirectmates()) {
        if (p.moves > 3) continue;
        const uint16_t plies = uint16_t(2 * p.moves - 1);
        for (const Pair& pair : pairs) {
            int8_t results[2];
            std::string logs[2];
            for (int without = 0; without < 2; ++without) {
                LoggedRun run;
                run.f.SetRoot(p.fen, plies);
                run.f.data->m_nFFMMode = uint8_t(pair.mode);
                MovesLogger(*run.f.data);
                results[without] = (without ? pair.without : pair.with)(run.f.root, 32766);
                logs[without] = run.Log();
                EXPECT_EQ(run.f.problem.m_TempRegister.GetElementsIn(), 0u) << p.id;
            }
            ++runs;
            mates += results[0];
            EXPECT_EQ(results[1], results[0]) << p.id << " mode " << pair.mode;
            EXPECT_EQ(logs[1], logs[0]) << p.id << " mode " << pair.mode;
        }
    }
    EXPECT_GT(runs, 0);
    EXPECT_GT(mates, 0);
}

TEST(ForcedMateValueSets, WithoutTheRegisterALongSolveNeitherTrustsNorFillsIt) {
    // The members of quicker-mate depth 0 make no lookups (searches of their
    // own, with their own register use), so the register seen here is the
    // level's alone.
    constexpr FfmKey kWithout = Make(0, 0, false, false, true, 0);
    static_assert(kStandAloneMode0 == Make(0, 0, false, true, true, 0));
    // The register claims a mate that the position does not have: only the
    // member with the register believes it.
    for (bool reg : {true, false}) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(kNoChecks, 7);
        node.m_nRootPlies = 11;
        f.problem.m_TempRegister.Add(7, node, true);
        const uint32_t items = f.problem.m_TempRegister.GetElementsIn();
        const int8_t r = reg ? FindForcedMateLevel<kStandAloneMode0>(&node, 100)
                             : FindForcedMateLevel<kWithout>(&node, 100);
        EXPECT_EQ(r, reg ? 1 : 0);
        EXPECT_EQ(f.problem.m_TempRegister.GetElementsIn(), items);
    }
    // A proven mate of a solve of more than 9 plies: stored only with the
    // register, on the node and on the reply's node.
    for (bool reg : {true, false}) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(QueenCheckFen(false), 15);
        node.m_nRootPlies = 17;
        const int8_t r = reg ? FindForcedMateLevel<kStandAloneMode0>(&node, 100)
                             : FindForcedMateLevel<kWithout>(&node, 100);
        EXPECT_EQ(r, 1);
        EXPECT_EQ(f.problem.m_TempRegister.GetElementsIn(), reg ? 2u : 0u);
    }
}

std::vector<FfmKey> g_RecordKeys;
int8_t RecordKey(TFindForcedMateThreadParams& rec) {
    static std::mutex lock;
    std::scoped_lock guard(lock);
    g_RecordKeys.push_back(KeyOfRecord(rec));
    return 0;
}

TEST(ForcedMateValueSets, ASplitHandsTheMembersRunTimeValuesToItsThreads) {
    // Two plies below a root of 15 plies: the level splits its moves over two threads.
    for (const FfmKey& key : {Make(3, 0, false, false, true, 0), Make(3, 0, false, true, false, 0)}) {
        TSearchFixture f;
        f.SetRoot("k7/8/8/8/8/8/1Q6/K6R w - - 0 1", 15);
        TChessboard& node = f.Play(f.Play(*f.root, "h1h2"), "a8a7");
        f.problem.m_nMultithreadingLevels = 2;
        f.data->m_nThreadsPerLevel = 2;
        g_RecordKeys.clear();
        SetFindForcedMateDispatcher(3, VerifyHeuristicsIndex(0), false, RecordKey);
        const int8_t r = key.useTempRegister ? FindForcedMateLevel<Make(3, 0, false, true, false, 0)>(&node, 0x7FFF)
                                             : FindForcedMateLevel<Make(3, 0, false, false, true, 0)>(&node, 0x7FFF);
        EXPECT_EQ(r, 0);
        ASSERT_EQ(g_RecordKeys.size(), 2u) << Text(key);
        for (const FfmKey& k : g_RecordKeys)
            EXPECT_EQ(k, key) << Text(k);
    }
    InstallFindForcedMateLevels();
}

} // namespace

}  // namespace forcedmate_level_value_sets_test
