#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>

#include "chess/board/fen.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "globalreg/store/register_loading.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "problems/root_move_solver.h"
#include "services/options.h"
#include "solver/root/preanalysis.h"
#include "solver/root/root_moves.h"
#include "solver/solve_entry.h"
#include "solver/threads/watchdog.h"
#include "support/board_builder.h"
#include "support/problem_test_helpers.h"
#include "support/published_solve.h"
#include "support/recording_prompt.h"
#include "support/search_fixture.h"

namespace solver_solve_entry_test {

namespace {

// A problem of one thread, its result register kept off the disk.
struct SolveEntry : ::testing::Test {
    ThreadSettingsScope threads{1, 1};
    TChessProblem problem;
    void SetUp() override {
        problem.m_nId = 7;
        problem.m_ResultRegister.m_bNoFiles = 1;
    }
    void Set(const std::string& fen, int moves) {
        bool castling = false, enPassant = false;
        ASSERT_TRUE(SetFromFEN(*problem.m_pBoard, fen, castling, enPassant)) << fen;
        problem.m_nPlies = problem.m_nPliesCopy = uint16_t(2 * moves - 1);
    }
    // Solves without a window; the result line is kept apart from the test output.
    TMoveList Solve(uint8_t useStored = 0, int32_t* stats = nullptr, std::string* out = nullptr) {
        ::testing::internal::CaptureStdout();
        TMoveList keys = SolveProblem(&problem, nullptr, nullptr, useStored, stats, nullptr, 0, 0, nullptr, nullptr);
        const std::string text = ::testing::internal::GetCapturedStdout();
        if (out) *out = text;
        return keys;
    }
};

std::set<std::string> Uci(const TMoveList& keys) {
    std::set<std::string> set;
    for (const TMove& m : keys) set.insert(TSearchFixture::MoveText(m));
    return set;
}

TEST_F(SolveEntry, FindsThePublishedKeysAndPrintsTheLine) {
    // loyd:86, mate in 2: e6-f4.
    Set("2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 w - - 0 1", 2);
    problem.m_nOptions |= OPT_ALLSOLUTIONS;
    std::string out;
    TMoveList keys = Solve(0, nullptr, &out);
    EXPECT_EQ(Uci(keys), std::set<std::string>{"e6f4"});
    EXPECT_EQ(Uci(problem.m_vKeyMoves), std::set<std::string>{"e6f4"});
    EXPECT_NE(out.find("[AllSolutions, 1thrd(s)] Prob.#7 M0 Ne6-f4 ("), std::string::npos) << out;
    ASSERT_NE(problem.m_pKeyMoveNode, nullptr);
    EXPECT_EQ(problem.m_pKeyMoveNode->m_aBoard[29], WN); // the node after the key move
}

// Every first move that mates within the moves is a key. Here 1.Kf2 mates in
// three (1...Bh4+ 2.Kf1 Bg5 3.Bf3#, Black's bishop taking the line back to the
// start position) and the seven bishop moves off the h5 square mate in two
// (the black bishop, on the dark squares, can neither check the king on f1
// nor cover the long light diagonal; Ke1 and Ke2 let the black king out to
// g2). All eight are keys of the mate in nine, on one thread and on several.
TEST(SolveEntryKeys, AShorterMateIsAKeyOfTheLongerStipulation) {
    PublishedProblem nine;
    nine.id = "Kf1 Bh5 against Kh1 Bg5 Ph2";
    nine.moves = 9;
    nine.fen = "8/8/8/6bB/8/8/7p/5K1k w - - 0 1";
    nine.keys = "f1f2 h5g6 h5f7 h5e8 h5g4 h5f3 h5e2 h5d1";
    for (const int threads : {1, 2, 4}) {
        const TPublishedSolve s = SolvePublished(nine, threads, 120);
        EXPECT_EQ(s.keys, SplitUciList(nine.keys)) << threads << " thread(s)";
        EXPECT_FALSE(s.cutShort) << threads << " thread(s)";
    }
}

TEST_F(SolveEntry, NoSolutionGoesToStandardOutput) {
    Set("7k/8/8/8/8/8/8/K7 w - - 0 1", 1);
    std::string out;
    EXPECT_TRUE(Solve(0, nullptr, &out).empty());
    const size_t at = out.find("[SnglSolution, 1thrd(s)] Prob.#7 M0 No solution (");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.substr(out.size() - 7), "msec).\n");
    EXPECT_NE(LastResultLine().find("No solution"), std::string::npos);
}

// A new solve starts clear of what an earlier one left in the problem: the
// user's stop of that solve does not mark this one as stopped, the
// remote-king marker no longer keeps the scheduler off its first moves, and a
// relaxed heuristics setting counted as a further pass then counts anew.
TEST_F(SolveEntry, LeftoversOfAnEarlierSolveAreCleared) {
    Set("7k/8/8/8/8/8/8/K7 w - - 0 1", 1);
    problem.m_bStopRequested = 1;
    problem.m_bCoreMarker = 1;
    problem.RecordRelaxedHeuristicSetting(SH_KEEPKINGONTHEEDGE, 7);
    std::string out;
    EXPECT_TRUE(Solve(0, nullptr, &out).empty());
    EXPECT_NE(out.find("] Prob.#7 M0 No solution ("), std::string::npos) << out;
    EXPECT_EQ(problem.m_bStopRequested.load(), 0);
    EXPECT_EQ(problem.m_bCoreMarker.load(), 0);
    const uint64_t passes = problem.m_nProgressMoves.load();
    problem.RecordRelaxedHeuristicSetting(SH_KEEPKINGONTHEEDGE, 7);
    EXPECT_EQ(problem.m_nProgressMoves.load(), passes + 1);
}

// A solve the time limit stops is never read as "No solution".
TEST_F(SolveEntry, TimeLimitedSolveSaysSoOnItsLine) {
    const uint32_t savedLimit = g_nSolveTimeLimit.exchange(1);
    Set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 12);
    uint8_t timedOut = 0;
    ::testing::internal::CaptureStdout();
    const TMoveList keys = SolveProblem(&problem, nullptr, nullptr, 0, nullptr, nullptr, 0, 0, nullptr, &timedOut);
    const std::string out = ::testing::internal::GetCapturedStdout();
    g_nSolveTimeLimit = savedLimit;
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(timedOut, 1);
    EXPECT_NE(out.find("] Prob.#7 M0 time limit hit ("), std::string::npos) << out;
    EXPECT_EQ(out.find("No solution"), std::string::npos) << out;
}

// A refused thread request clears the thread-request bytes, so that nothing
// is proposed again, and the driver runs once more on its thread.
TEST_F(SolveEntry, RefusedThreadRequestClearsTheRequestBytes) {
    struct Refusing : RecordingPrompt {
        TChessProblem* m_pProblem = nullptr;
        uint8_t m_aBytesWhenAsked[4] = {};
        bool AskYesNo(const std::string& caption, const std::string& text) override {
            std::copy_n(m_pProblem->m_pBoard->m_pSearchData->m_aThreadRequest, 4, m_aBytesWhenAsked);
            return RecordingPrompt::AskYesNo(caption, text);
        }
    } prompt;
    prompt.m_pProblem = &problem;
    prompt.m_bAnswer = false;
    PlacePieces(*problem.m_pBoard, "Kc1 Qd6 Ra7 Pa2 Pb2 kh8 ph5");
    problem.m_nPlies = problem.m_nPliesCopy = 15;
    problem.m_pBoard->m_nPlies = problem.m_pBoard->m_nRootPlies = 15;
    problem.m_nRequestedSolveMode = 1;
    problem.PrepareSolve(0); // a solve started from the window has been prepared
    int window = 0;
    const TMoveList keys = SolveProblem(&problem, &window, nullptr, 0, nullptr, nullptr, 0, 0, nullptr, nullptr);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0].rfind("Engine wants to force a different number of threads (", 0), 0u);
    EXPECT_GT(prompt.m_aBytesWhenAsked[3], 1) << "the proposal's figures while the user is asked";
    const uint8_t* bytes = problem.m_pBoard->m_pSearchData->m_aThreadRequest;
    EXPECT_EQ(bytes[0] | bytes[1] | bytes[2] | bytes[3], 0);
    EXPECT_EQ(problem.RootSolver(), nullptr) << "still one thread";
    EXPECT_EQ(keys.size(), 1u);
}

// The window's one-shot request for heuristics belongs to the solve, not to
// its first run: after a thread request the rerun (on one thread when the
// user refuses, on the root-move workers when he accepts) asks once more, and
// the request is used up when the call ends.
std::atomic<int> g_nHeuristicsAsked{0};
int CountHeuristicsRequest(TChessboard*, int, TMove*) {
    ++g_nHeuristicsAsked;
    return 1;
}

TEST_F(SolveEntry, RerunAfterThreadRequestAsksForHeuristicsAgain) {
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "refused");
        ThreadSettingsScope scope{4, 1};
        RecordingPrompt prompt;
        prompt.m_bAnswer = accept;
        TChessProblem local;
        local.m_nId = 7;
        local.m_ResultRegister.m_bNoFiles = 1;
        local.m_nRequestedSolveMode = 1;
        local.m_pfnOnPreanalysis = &CountHeuristicsRequest;
        PlacePieces(*local.m_pBoard, "Kc1 Qd6 Ra7 Pa2 Pb2 kh8 ph5");
        local.m_nPlies = local.m_nPliesCopy = 15;
        local.m_pBoard->m_nPlies = local.m_pBoard->m_nRootPlies = 15;
        local.PrepareSolve(0);
        g_nHeuristicsAsked = 0;
        g_bAskForHeuristicsOnce = 1;
        int window = 0;
        uint64_t excluded = 0;
        const TMoveList keys = SolveProblem(&local, &window, nullptr, 0, nullptr, &excluded, 0, 0, nullptr, nullptr);
        ASSERT_EQ(prompt.m_Texts.size(), 1u) << "one thread request";
        EXPECT_EQ(keys.size(), 1u);
        EXPECT_EQ(g_nHeuristicsAsked.load(), 2) << "once per run";
        EXPECT_EQ(g_bAskForHeuristicsOnce.load(), 0);
        EXPECT_EQ(local.m_pExcludedMs, nullptr) << "the caller's counter is not kept past the call";
    }
}

// Without a window nobody is asked: a request for more threads gets at most
// the user's thread count (else the machine's hardware threads), and the line
// shows the count the solve ran on.
TEST_F(SolveEntry, ThreadRequestWithoutWindowIsHeldToTheUsersCount) {
    struct TCase {
        unsigned processors;
        uint32_t cap; // the console's --threads, 0 when not given
        int threads;  // expected count of the solve
    } cases[] = {{1, 0, 1}, {8, 1, 1}, {8, 2, 2}, {2, 0, 2}};
    const uint32_t savedCap = ThreadRequestCap.load();
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.processors) + " processors, cap " + std::to_string(c.cap));
        ThreadSettingsScope scope{c.processors, 1};
        ThreadRequestCap.store(c.cap);
        TChessProblem local;
        local.m_nId = 7;
        local.m_ResultRegister.m_bNoFiles = 1;
        local.m_nRequestedSolveMode = 1;
        PlacePieces(*local.m_pBoard, "Kc1 Qd6 Ra7 Pa2 Pb2 kh8 ph5");
        local.m_nPlies = local.m_nPliesCopy = 15;
        ::testing::internal::CaptureStdout();
        const TMoveList keys = SolveProblem(&local, nullptr, nullptr, 0, nullptr, nullptr, 0, 0, nullptr, nullptr);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(keys.size(), 1u) << out;
        EXPECT_EQ(local.m_nBoardThreads, c.threads);
        EXPECT_EQ(out.rfind("[SnglSolution, " + std::to_string(c.threads) + "thrd(s)] Prob.#7 M0 ", 0), 0u) << out;
    }
    ThreadRequestCap.store(savedCap);
}

// The node stack is given back by an idle problem and made again for a solve.
TEST_F(SolveEntry, IdleProblemGivesItsNodeStackBack) {
    Set("2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 w - - 0 1", 2);
    ASSERT_TRUE(problem.ReleaseSearchData());
    EXPECT_EQ(problem.m_pBoard->m_pSearchData, nullptr);
    EXPECT_FALSE(problem.ReleaseSearchData()) << "nothing left to free";
    EXPECT_EQ(Uci(Solve()), std::set<std::string>{"e6f4"});
    ASSERT_NE(problem.m_pBoard->m_pSearchData, nullptr);
    EXPECT_NE(problem.m_pKeyMoveNode, nullptr);
    // A copy of an idle problem (the form a side search takes) gets a stack of its own.
    ASSERT_TRUE(problem.ReleaseSearchData());
    EXPECT_EQ(problem.m_pKeyMoveNode, nullptr) << "it lived on the stack";
    TChessProblem copy(problem);
    EXPECT_NE(copy.m_pBoard->m_pSearchData, nullptr);
    // Not while a line is shown: the shown node lives on the stack.
    problem.EnsureSearchData();
    problem.m_pCurrentNode = problem.m_pBoard->m_pSearchData->m_pStack + 3;
    EXPECT_FALSE(problem.ReleaseSearchData());
    problem.m_pCurrentNode = problem.m_pBoard;
}

// A problem solved on several threads gives back its root moves and their
// per-move tables once idle (a long run on many threads would keep them all),
// and the next solve fills them anew.
TEST_F(SolveEntry, IdleProblemGivesItsRootMoveTablesBack) {
    ThreadSettingsScope twoThreads{8, 2};
    const uint32_t savedCap = ThreadRequestCap.load();
    ThreadRequestCap.store(2);
    Set("2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 w - - 0 1", 2);
    for (int solve = 0; solve < 2; ++solve) {
        std::string out;
        ASSERT_EQ(Uci(Solve(0, nullptr, &out)), std::set<std::string>{"e6f4"}) << out;
        const TRootMoveSolver* solver = problem.RootSolver();
        ASSERT_NE(solver, nullptr) << "solved on root-move threads";
        EXPECT_GT(solver->m_RootMoves.size(), 1u);
        ASSERT_TRUE(problem.ReleaseSearchData());
        EXPECT_EQ(solver->m_RootMoves.m_vMoves.capacity(), 0u);
        for (size_t capacity : {solver->m_aMoveResult.capacity(), solver->m_aMoveBusy.capacity(),
                                solver->m_aMoveTaken.capacity(), solver->m_aMoveCost.capacity(),
                                solver->m_Handles.capacity()})
            EXPECT_EQ(capacity, 0u);
        EXPECT_EQ(solver->m_nMoveCount, 0u);
    }
    ThreadRequestCap.store(savedCap);
}

// A loaded problem holds none of a solve's working tables, and an idle one
// gives back those a solve made, on one thread and on root-move threads:
// the search data with the per-level node tallies, the shared solve tables,
// the store lock's reader counts and the root-move workers' list. A long run
// over many problems would otherwise keep them for each one.
TEST_F(SolveEntry, IdleProblemHoldsNoneOfTheSolvesTables) {
    const uint32_t savedCap = ThreadRequestCap.load();
    ThreadRequestCap.store(2);
    for (unsigned threads : {1u, 2u}) {
        SCOPED_TRACE(std::to_string(threads) + " thread(s)");
        ThreadSettingsScope scope{8, threads};
        TChessProblem loaded;
        const TAggregatedTemporaryChessboardRegister& fresh = loaded.m_TempRegister;
        EXPECT_EQ(fresh.m_pStoreReaders.load(), nullptr);
        EXPECT_EQ(fresh.m_pStoreReadersOwner, nullptr);
        EXPECT_EQ(loaded.SolveTablesIfMade(), nullptr);
        EXPECT_EQ(loaded.BestDefencesIfMade(), nullptr);
        EXPECT_EQ(loaded.m_pAnalysedPositions.load(), nullptr);
        EXPECT_EQ(loaded.m_pFirstMoveMap, nullptr);
        EXPECT_EQ(loaded.m_pPreferredMoves, nullptr);

        Set("2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 w - - 0 1", 2);
        for (int solve = 0; solve < 2; ++solve) {
            std::string out;
            ASSERT_EQ(Uci(Solve(0, nullptr, &out)), std::set<std::string>{"e6f4"}) << out;
            ASSERT_EQ(problem.RootSolver() != nullptr, threads > 1) << out;
            const TAggregatedTemporaryChessboardRegister& reg = problem.m_TempRegister;
            EXPECT_NE(reg.m_pStoreReaders.load(), nullptr) << "the solve counted its readers";
            ASSERT_NE(problem.m_pBoard->m_pSearchData, nullptr);
            problem.SolveTables(); // as the relaxation makes them
            ASSERT_TRUE(problem.ReleaseSearchData());
            EXPECT_EQ(problem.m_pBoard->m_pSearchData, nullptr);
            EXPECT_EQ(problem.SolveTablesIfMade(), nullptr);
            EXPECT_EQ(reg.m_pStoreReaders.load(), nullptr);
            EXPECT_EQ(reg.m_pStoreReadersOwner, nullptr);
            if (const TRootMoveSolver* solver = problem.RootSolver())
                EXPECT_EQ(solver->m_Workers.capacity(), 0u);
        }
    }
    ThreadRequestCap.store(savedCap);
}

// A finished solve gives its position store back whole (bucket array, shard
// locks and their reader counts, sub-registers), and the idle problem the
// rest (reference counts back at 0, the node counters' shards, whose nodes
// stay counted), so that a run over many problems does not grow with each
// one; the next solve sizes everything again.
TEST_F(SolveEntry, IdleProblemGivesItsRegisterBackWhole) {
    Set("2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 w - - 0 1", 2);
    for (int solve = 0; solve < 2; ++solve) {
        EXPECT_EQ(Uci(Solve()), std::set<std::string>{"e6f4"});
        const TAggregatedTemporaryChessboardRegister& reg = problem.m_TempRegister;
        EXPECT_EQ(reg.m_Store.m_pBuckets, nullptr);
        EXPECT_EQ(reg.m_pShardLocks, nullptr);
        EXPECT_EQ(reg.m_pShardReaders, nullptr);
        EXPECT_TRUE(reg.m_Subregisters.empty());
        const uint64_t nodes = problem.m_nNodes.load();
        EXPECT_GT(nodes, 0u);
        ASSERT_TRUE(problem.ReleaseSearchData());
        EXPECT_EQ(problem.m_nNodes.load(), nodes);
        for (const auto& [key, count] : reg.m_DoubtfulReferences) EXPECT_NE(count, 0u) << key;
    }
}

TEST_F(SolveEntry, RegisterSizeFollowsThePlies) {
    EXPECT_EQ(TemporaryRegisterCapacity(14), 16384u);
    EXPECT_EQ(TemporaryRegisterCapacity(15), 524288u);
    Set("7k/8/8/8/8/8/8/K7 w - - 0 1", 8); // bare kings: no search below the first moves
    Solve();
    EXPECT_EQ(problem.m_TempRegister.m_nSubregisterBucketCount, 524288u);
    Set("7k/8/8/8/8/8/8/K7 w - - 0 1", 7);
    Solve();
    EXPECT_EQ(problem.m_TempRegister.m_nSubregisterBucketCount, 16384u);
}

TEST_F(SolveEntry, GlobalRegisterMemoryLimit) {
    const uint64_t share = platform::PhysicalMemoryBytes() * MaxMemRatioForPrecalculatedData.load() / 100;
    EXPECT_EQ(GlobalRegisterMemoryLimitFor(problem), share);
    problem.m_nGlobRegMB = 0;
    EXPECT_EQ(GlobalRegisterMemoryLimitFor(problem), 0u);
    problem.m_nGlobRegMB = 5;
    EXPECT_EQ(GlobalRegisterMemoryLimitFor(problem), 5u * 1048576);
    problem.m_nOptions |= OPT_NOGLOBREG;
    EXPECT_EQ(GlobalRegisterMemoryLimitFor(problem), 0u);
    Set("7k/8/8/8/8/8/8/K7 w - - 0 1", 1);
    Solve();
    EXPECT_EQ(GetGlobalRegisterQuota(), 0);
}

TEST_F(SolveEntry, AllSolutionsResultAnswersOnlyItsOwnPlies) {
    TProblemResultInfo& record = *problem.m_ResultRegister.GetSolveRecord();
    record.m_shPlies = 13;
    record.m_bAllSolutionsResult = 1;
    record.m_nAllDate = 20240102, record.m_nAllTime = 101112, record.m_nAllVersion = 981, record.m_nAllSolvingMs = 77;
    problem.m_ResultRegister.m_KeyMoves.push_back(MakeMove4(0, 1)); // no search would find it
    Set("7k/8/8/8/8/8/8/K7 w - - 0 1", 7);
    int32_t stats[4] = {};
    EXPECT_EQ(Uci(Solve(1, stats)), std::set<std::string>{"a1b1"});
    EXPECT_EQ(stats[0], 20240102);
    EXPECT_EQ(stats[3], 77);
    Set("7k/8/8/8/8/8/8/K7 w - - 0 1", 8);
    EXPECT_TRUE(Solve(1).empty()) << "a 15-ply call searches";
}

TEST_F(SolveEntry, ResultsAreStoredFromThirteenPlies) {
    Set("7k/8/8/8/8/8/8/K7 w - - 0 1", 6); // 11 plies
    Solve();
    EXPECT_EQ(problem.m_ResultRegister.GetSolveRecord()->m_bSingleResult, 0);
    Set("7k/8/8/8/8/8/8/K7 w - - 0 1", 7); // 13 plies
    Solve();
    EXPECT_EQ(problem.m_ResultRegister.GetSolveRecord()->m_bSingleResult, 1);
    EXPECT_EQ(problem.m_ResultRegister.GetSolveRecord()->m_shPlies, 13);
    EXPECT_EQ(problem.m_ResultRegister.GetSolveRecord()->m_nSingleKeyFound, 0u);
}

TEST_F(SolveEntry, MoreThan599PliesAreRefusedBeforeAnySearch) {
    Set("7k/8/8/8/8/8/8/K7 w - - 0 1", 1);
    problem.m_nPlies = 601;
    problem.m_nRequiredHeuristics = 5;
    EXPECT_THROW(SolveProblem(&problem, nullptr, nullptr, 0, nullptr, nullptr, 9, 0, nullptr, nullptr),
                 ChessException);
    EXPECT_EQ(problem.m_nRequiredHeuristics, 5u);
}

TEST_F(SolveEntry, MirrorOnlyIsSolvedOnlyInARegressionTest) {
    Set("7k/8/8/8/8/8/8/K7 w - - 0 1", 1);
    problem.m_nOptions |= OPT_MIRRORONLY;
    std::string out;
    EXPECT_TRUE(Solve(0, nullptr, &out).empty());
    EXPECT_EQ(out.find("Prob.#7"), std::string::npos);
}

TEST_F(SolveEntry, PendingLookupsNeverOutliveTheCall) {
    // Few men and 15 plies: the online lookup is tried (and starts nothing).
    Set("7k/8/8/8/8/8/8/K7 w - - 0 1", 8);
    Solve();
    EXPECT_EQ(PendingLookupCount(), 0u);
    EXPECT_EQ(problem.m_shPendingLookups.load(), 0);

    AddPendingLookup(&problem);
    EXPECT_EQ(problem.m_shPendingLookups.load(), 1);
    OnOnlineLookupAnswered("8/8/8/8/8/8/8/8_unrelated");
    EXPECT_EQ(PendingLookupCount(), 1u) << "no entry matches";
    const std::string fen = GetFENString(*problem.m_pBoard, false);
    OnOnlineLookupAnswered((fen + "_w").c_str());
    EXPECT_EQ(PendingLookupCount(), 0u);
    EXPECT_EQ(problem.m_shPendingLookups.load(), 0);
    AddPendingLookup(&problem);
    RemovePendingLookup(&problem); // a lookup that gave up or timed out
    EXPECT_EQ(PendingLookupCount(), 0u);
    EXPECT_EQ(problem.m_shPendingLookups.load(), 0);
}

TEST_F(SolveEntry, MainVariantToSortIndications) {
    PlacePieces(*problem.m_pBoard, "Kd4 Qa1 Rb1 kh8 rb8");
    problem.m_pBoard->m_nPlies = problem.m_pBoard->m_nRootPlies = 5;
    const std::vector<TMove> variant = {MakeMove4(0, 56), MakeMove4(57, 56), MakeMove4(1, 57)};
    EXPECT_EQ(MainVariantToSortIndications(variant, problem.m_pBoard), "1.Qa1-a8; 2.Rb1-b8+");
    // An illegal move ends the text.
    const std::vector<TMove> broken = {MakeMove4(0, 56), MakeMove4(57, 9), MakeMove4(1, 57)}; // Rb8-b2 leaves the king in check
    EXPECT_EQ(MainVariantToSortIndications(broken, problem.m_pBoard), "1.Qa1-a8");
}

} // namespace

}  // namespace solver_solve_entry_test
