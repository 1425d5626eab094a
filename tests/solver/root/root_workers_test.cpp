#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <string>
#include <thread>

#include "chess/board/fen.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "globalreg/engine_progress.h"
#include "problems/problem.h"
#include "problems/root_move_solver.h"
#include "problems/solving_control.h"
#include "services/options.h"
#include "solver/root/preanalysis.h"
#include "solver/root/root_moves.h"
#include "solver/root/root_workers.h"
#include "solver/solve_entry.h"
#include "support/board_builder.h"
#include "support/problem_test_helpers.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace solver_root_root_workers_test {

namespace {

std::atomic<int> g_nStarted{0};
std::atomic<int> g_nFailAt{-1};

platform::Thread CountingStarter(platform::ThreadProc proc, void* arg, size_t stack, int32_t priority) {
    const int n = g_nStarted.fetch_add(1);
    if (n == g_nFailAt.load()) return platform::Thread{};
    return platform::Thread::Start(proc, arg, stack, priority);
}

std::atomic<TChessProblem*> g_pStopProblem{nullptr};
// A progress report before the workers start: the window side stops the solve.
void StopAtFirstReport(TChessboard*, const void*) {
    if (TChessProblem* p = g_pStopProblem.load()) StoreSolvingState(p, 3, -1);
}
// Workers other than thread 0 wait until thread 0 has met the skip request
// aimed at it, so the request cannot outlive a worker that never took a move.
std::atomic<platform::ThreadProc> g_pfnHeldProc{nullptr};
uint32_t HeldUntilThreadZeroMetTheRequest(void* arg) {
    auto& worker = *static_cast<TRootMoveWorker*>(arg);
    TChessProblem& p = *worker.m_pSolver->m_pProblem;
    if (worker.m_nIndex != 0)
        for (int i = 0; i < 1000 && p.m_nControl.load() == 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return g_pfnHeldProc.load()(arg);
}
platform::Thread ThreadZeroFirstStarter(platform::ThreadProc proc, void* arg, size_t stack,
                                        int32_t priority) {
    g_pfnHeldProc = proc;
    return platform::Thread::Start(HeldUntilThreadZeroMetTheRequest, arg, stack, priority);
}
// The window side hands over the move being analysed by thread 0.
void SkipForThreadZero(TChessboard*, const void*) {
    TChessProblem* p = g_pStopProblem.exchange(nullptr); // once
    if (!p) return;
    TControlLockGuard lock(p);
    p->m_nSavedControl = 0;
    p->m_shSavedControlThreadNo = -1;
    p->m_shControlThreadNo.store(0);
    p->m_nControl.store(2);
}

std::set<std::string> KeyTexts(const TMoveList& keys) {
    std::set<std::string> texts;
    for (const TMove& m : keys)
        texts.insert(TSearchFixture::MoveText(m));
    return texts;
}

struct RootWorkers : ::testing::Test {
    ThreadSettingsScope settings{8, 1};
    TChessProblem problem;
    TRootMoveSolver* root = nullptr;
    TMoveList keys;

    void TearDown() override {
        SetWorkerThreadStarter(nullptr);
        SetEngineProgressCallback(nullptr);
        LetAnalyzeTheSameMoveInTwoThreads = 1;
        g_pStopProblem = nullptr;
        g_nFailAt = -1;
    }
    // The problem on `threads` root threads, its root from a FEN or a piece list.
    void Problem(int threads, const std::string& position, int plies, bool allKeys, bool fen = true) {
        problem.SetThreadCount(uint8_t(threads));
        root = problem.RootSolver();
        ASSERT_NE(root, nullptr);
        if (fen) {
            bool castling = false, enPassant = false;
            ASSERT_TRUE(SetFromFEN(*root, position, castling, enPassant));
        } else {
            PlacePieces(*root, position);
        }
        root->m_pProblem = &problem;
        SetStartPosition(*root, uint16_t(plies), true, nullptr);
        problem.m_nPlies = problem.m_nPliesCopy = uint16_t(plies);
        problem.m_nSolveMode = allKeys ? 6 : 5;
        root->m_pSearchData->m_pRootBoard = root;
    }
    int8_t Solve(bool allowThreadRequest = false) {
        return SolveRootMovesInThreads<false, false>(root, problem.m_nPlies, &keys, allowThreadRequest);
    }
};

TEST_F(RootWorkers, ThreadRequestOfTheMoveCount) {
    // Seven first moves, four threads, more than 13 plies; the black king off
    // the edge, so the few-pieces edge flag of the preparation stays clear.
    Problem(4, "Kh1 Pa2 Pb2 ke5 ph7", 15, false, false);
    root->m_shProcessorCount = 8;
    EXPECT_EQ(Solve(true), -7); // 4 < 7 <= 8 and 16 cores' worth above 4
    EXPECT_EQ(problem.m_bThreadCountAdjusted.load(), 1);

    // With two cores (2P = 4, not above n) the estimate decides: nothing
    // promising here, so no request; the run is stopped before the workers.
    problem.m_bThreadCountAdjusted = 0;
    root->m_shProcessorCount = 2;
    g_pStopProblem = &problem;
    SetEngineProgressCallback(StopAtFirstReport);
    EXPECT_EQ(Solve(true), 0);
    EXPECT_EQ(problem.m_bThreadCountAdjusted.load(), 0);
    EXPECT_TRUE(keys.empty());
}

// The pre-analysis's verdict that no other thread count helps.
int VetoThreadRequests(TChessboard* node, int, TMove*) {
    node->m_pSearchData->m_bEdgeKingFewPieces = 1;
    return 1;
}

TEST_F(RootWorkers, VetoByteKeepsTheThreadCount) {
    Problem(4, "Kh1 Pa2 Pb2 ke5 ph7", 15, false, false);
    root->m_shProcessorCount = 8;
    const uint8_t savedPrompt = PromptHeuristics.exchange(1);
    problem.m_pfnOnPreanalysis = VetoThreadRequests;
    g_pStopProblem = &problem;
    SetEngineProgressCallback(StopAtFirstReport);
    EXPECT_EQ(Solve(true), 0) << "vetoed: no request, the run goes on (and is stopped here)";
    EXPECT_EQ(problem.m_bThreadCountAdjusted.load(), 0);
    PromptHeuristics = savedPrompt;
    problem.m_pfnOnPreanalysis = nullptr;
    SetEngineProgressCallback(nullptr);
    // Without the veto the same root asks for seven threads and keeps the figures behind it.
    EXPECT_EQ(Solve(true), -7);
    const uint8_t* bytes = root->m_pSearchData->m_aThreadRequest;
    EXPECT_EQ(bytes[0], 7); // root moves
    EXPECT_EQ(bytes[3], 7); // the count proposed
}

TEST_F(RootWorkers, ThreadRequestOfTheEstimate) {
    // Many checking and threatening first moves against four threads.
    Problem(4, "Kc1 Qd6 Ra7 Pa2 Pb2 kh8 ph5", 15, false, false);
    EXPECT_EQ(Solve(true), -8); // -min(e, 2n, 127)
    // A second call without the permission never asks.
    g_pStopProblem = &problem;
    SetEngineProgressCallback(StopAtFirstReport);
    EXPECT_EQ(Solve(false), 0);
}

TEST_F(RootWorkers, HundredThreadsRunSixtyFourWorkers) {
    problem.SetThreadsOption(100); // THREADS 100 of the collection file
    Problem(1, "2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 w - - 0 1", 3, false);
    SetWorkerThreadStarter(CountingStarter);
    g_nStarted = 0;
    EXPECT_EQ(root->m_shThreadCount, 100);
    Solve();
    EXPECT_EQ(g_nStarted.load(), 64);
    EXPECT_EQ(root->m_shThreadCount, 64);
    EXPECT_EQ(KeyTexts(keys), std::set<std::string>{"e6f4"});
    EXPECT_EQ(problem.m_nFinishedWorkers.load(), 64);
    EXPECT_TRUE(root->m_Workers.empty());
}

TEST_F(RootWorkers, EveryKeyOnceInTheAllKeysMode) {
    // A cooked mate in three: 27 keys, more workers than the list can keep apart.
    Problem(8, "8/8/7Q/4N1p1/8/6k1/3B4/5K1B w - - 0 1", 5, true);
    EXPECT_EQ(Solve(), 1);
    EXPECT_EQ(KeyTexts(keys),
              SplitUciList("f1e2 f1e1 f1g1 h1a8 h1b7 h1c6 h1d5 h1e4 h1f3 h1g2 d2c1 d2e1 d2e3 e5f3 "
                           "e5g6 e5f7 h6g5 h6f8 h6g7 h6h5 h6c6 h6d6 h6e6 h6f6 h6g6 h6h8 h6h7"));
    EXPECT_EQ(keys.size(), 27u);
}

// The pre-analysis asks for the single-queen pass, as a heuristics request
// would, leaving the targets for the pass to find.
int AskForTheSingleQueenPass(TChessboard* node, int, TMove*) {
    node->m_nHeuristics |= SH_SINGLEQUEENMATE;
    node->m_pSearchData->m_bSingleQueenPending = 255;
    node->m_nSubproblemKey = GetSubproblemKey(*node);
    return 1;
}

// Each worker runs the queen pass first, into the register that every
// worker's search after it reads: a queen-only failure recorded there must
// not hide the keys that need the king. White mates in 6 in many ways; the
// keys are those the defender level proves, in the final pass, on a fresh
// register.
TEST_F(RootWorkers, TheSingleQueenPassHidesNoKeyOfTheSearchesAfterIt) {
    const char* const fen = "k7/7p/8/2K5/8/8/8/2Q5 w - - 0 1";
    std::set<std::string> expected;
    {
        TSearchFixture plain;
        plain.SetRoot(fen, 11, 2);
        expected = plain.ProvenKeys();
    }
    ASSERT_GE(expected.size(), 2u);
    Problem(2, fen, 11, true);
    problem.m_pfnOnPreanalysis = &AskForTheSingleQueenPass;
    g_bAskForHeuristicsOnce.store(1);
    EXPECT_EQ(Solve(), 1);
    g_bAskForHeuristicsOnce.store(0);
    EXPECT_EQ(KeyTexts(keys), expected);
}

TEST_F(RootWorkers, SameKeyOfTwoWorkersIsMergedOnce) {
    Problem(2, "2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 w - - 0 1", 3, true);
    TRootMoveWorker a(root, 0), b(root, 1);
    const TMove key = MoveFromUci("e6f4"), other = MoveFromUci("g8g7");
    a.m_KeyMoves.push_back(key);
    b.m_KeyMoves.push_back(other);
    b.m_KeyMoves.push_back(key);
    TRootMoveWorker* workers[2] = {&a, &b};
    EXPECT_EQ(MergeWorkerKeyMoves(workers, 2, keys), 1);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(TSearchFixture::MoveText(keys[0]), "e6f4");
    EXPECT_EQ(TSearchFixture::MoveText(keys[1]), "g8g7");
    TMoveList none;
    TRootMoveWorker* empty[1] = {&a};
    a.m_KeyMoves.clear();
    EXPECT_EQ(MergeWorkerKeyMoves(empty, 1, none), 0);
}

TEST_F(RootWorkers, NoMoveHasTwoBusyWorkersWhenNotAllowed) {
    LetAnalyzeTheSameMoveInTwoThreads = 0;
    Problem(6, "8/8/3PQ3/3PB3/4k3/4p3/4Np2/5R1K w - - 0 1", 5, true);
    std::atomic<bool> done{false};
    std::atomic<int> most{0};
    std::thread monitor([&] {
        while (!done.load()) {
            {
                std::lock_guard lock(root->m_csQueue);
                for (uint8_t busy : root->m_aMoveBusy)
                    most = std::max<int>(most.load(), busy);
            }
            std::this_thread::yield();
        }
    });
    Solve();
    done = true;
    monitor.join();
    EXPECT_LE(most.load(), 1);
    EXPECT_EQ(KeyTexts(keys), SplitUciList("e2g3 e6e8"));
}

// A doubtful or repetition answer refutes nothing, also in the pass without
// heuristics: there the move is left open for good, which marks the solve cut short.
TEST_F(RootWorkers, UnsettledAnswerWithoutHeuristicsLeavesTheMoveOpen) {
    struct Case {
        int8_t answer;
        bool pass2;
        int8_t stored;
    };
    for (const Case& c :
         {Case{1, false, 1}, Case{0, false, 0}, Case{-1, false, -1}, Case{-2, false, -1}, Case{1, true, 1},
          Case{0, true, 0}, Case{-1, true, kRootLeftOpen}, Case{-3, true, kRootLeftOpen}})
        EXPECT_EQ(RootMoveResultAfterSearch(c.answer, c.pass2), c.stored) << int(c.answer) << " " << c.pass2;
}

TEST_F(RootWorkers, FailedThreadStartStopsAndJoinsTheStartedWorkers) {
    Problem(4, "8/8/3PQ3/3PB3/4k3/4p3/4Np2/5R1K w - - 0 1", 5, true);
    SetWorkerThreadStarter(CountingStarter);
    g_nStarted = 0;
    g_nFailAt = 2;
    EXPECT_THROW(Solve(), ChessException);
    // The two started workers ended before anything was freed, stopped by the solver.
    EXPECT_EQ(problem.m_nFinishedWorkers.load(), 2);
    EXPECT_EQ(problem.m_nControl.load(), 3);
    EXPECT_TRUE(root->m_Workers.empty());
}

TEST_F(RootWorkers, SkipRequestAtTheRootDoesNotHoldTheWorker) {
    Problem(2, "2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 w - - 0 1", 3, true);
    g_pStopProblem = &problem;
    SetEngineProgressCallback(SkipForThreadZero);
    SetWorkerThreadStarter(ThreadZeroFirstStarter);
    auto solve = std::async(std::launch::async, [&] { return Solve(); });
    ASSERT_EQ(solve.wait_for(std::chrono::seconds(60)), std::future_status::ready)
        << "a worker waits for ever";
    EXPECT_EQ(solve.get(), 1);
    EXPECT_EQ(KeyTexts(keys), std::set<std::string>{"e6f4"});
    EXPECT_EQ(problem.m_nControl.load(), 0); // the request was used up
}

// A skip order that cuts the key's search short leaves the move open for a
// later pick: the "no mate" of the levels it cut short refutes nothing.
TEST_F(RootWorkers, AFirstMoveWhoseSearchASkipCutShortStaysOpen) {
    PublishedProblem published;
    for (const PublishedProblem& p : ReadPublishedLongDirectmates())
        if (p.id == "bron:78") published = p;
    ASSERT_EQ(published.moves, 6) << "bron:78: Qc2 against Kh1, mate in six";
    static TChessProblem* solving;
    static std::string key;
    static std::atomic<bool> sent;
    solving = &problem;
    key = published.keys;
    sent = false;
    Problem(2, published.fen, 2 * published.moves - 1, true);
    SetEngineProgressCallback([](TChessboard* node, const void*) {
        if (!node || node == solving->RootSolver() || node->m_nPlies >= node->m_nRootPlies) return;
        if (TSearchFixture::MoveText(node->m_pSearchData->m_dwCurrentRootMove) != key || sent.exchange(true))
            return;
        TControlLockGuard lock(solving);
        solving->m_nSavedControl = 0;
        solving->m_shSavedControlThreadNo = -1;
        solving->m_shControlThreadNo.store(node->m_pSearchData->m_shThreadNo);
        solving->m_shSkipPlyBound.store(int16_t(node->m_nRootPlies));
        solving->m_nSkipParam.store(2);
        solving->m_nControl.store(2);
    });
    EXPECT_EQ(Solve(), 1);
    EXPECT_TRUE(sent.load()) << "the skip reached the key's search";
    EXPECT_EQ(KeyTexts(keys), SplitUciList(published.keys));
}

TEST_F(RootWorkers, GrantedRequestRerunsWithRootWorkers) {
    // One thread and no THREADS option: the single-thread driver asks for
    // threads, no window means the request is granted, and the rerun uses
    // the root-move workers.
    problem.SetThreadCount(1);
    ASSERT_EQ(problem.RootSolver(), nullptr);
    PlacePieces(*problem.m_pBoard, "Kc1 Qd6 Ra7 Pa2 Pb2 kh8 ph5");
    problem.m_nPlies = problem.m_nPliesCopy = 15;
    problem.m_pBoard->m_nPlies = problem.m_pBoard->m_nRootPlies = 15;
    problem.m_nRequestedSolveMode = 1;
    const TMoveList found =
        SolveProblem(&problem, nullptr, nullptr, 0, nullptr, nullptr, 0, 0, nullptr, nullptr);
    TRootMoveSolver* solver = problem.RootSolver();
    ASSERT_NE(solver, nullptr);
    EXPECT_GE(problem.m_nBoardThreads, 2);
    EXPECT_EQ(solver->m_shThreadCount, problem.m_nBoardThreads);
    ASSERT_EQ(found.size(), 1u);
    const std::string key = TSearchFixture::MoveText(found[0]);
    // Three queen moves to the eighth rank mate at once, and many quiet moves
    // mate next move; whichever worker ends first gives the key, so the key
    // is proved on its own: every Black defence after it is mated in time.
    TSearchFixture check;
    check.SetRoot("7k/R7/3Q4/7p/8/8/PP6/2K5 w - - 0 1", 15);
    EXPECT_EQ(Defend(&check.Play(*check.root, key)), 1) << key;
    EXPECT_NE(LastResultLine().find(std::to_string(problem.m_nBoardThreads) + "thrd(s)"), std::string::npos)
        << LastResultLine();
}

// Which of two open first moves a worker takes: the one behind in passes; in
// the all-keys modes then the one whose latest search took longer, whether a
// worker is on it or not.
TEST(RootMoveOrder, BehindThenLongerLastSearch) {
    struct TCase {
        uint8_t takenA, busyA;
        uint32_t costA;
        uint8_t takenB, busyB;
        uint32_t costB;
        bool aFirst;
    };
    const TCase cases[] = {
        {1, 0, 5, 2, 0, 900, true},   // behind in passes wins over a long search
        {2, 1, 0, 3, 0, 0, true},     // behind in passes wins over a free move
        {2, 0, 10, 2, 0, 40, false},  // equally behind, both free: the longer search first
        {2, 1, 70, 2, 0, 40, true},   // the longer search first, though a worker is on it
        {2, 0, 10, 2, 1, 900, false},
        {3, 0, 40, 3, 0, 40, false},  // a tie keeps the list order (the caller keeps the earlier)
    };
    for (const TCase& c : cases) {
        TRootMoveSolver q(2, 2);
        q.AddRootMove(TMove{8, 16, 0, 0});
        q.AddRootMove(TMove{9, 17, 0, 0});
        q.m_aMoveTaken = {c.takenA, c.takenB};
        q.m_aMoveBusy = {c.busyA, c.busyB};
        q.m_aMoveCost = {c.costA, c.costB};
        EXPECT_EQ(RootMoveGoesFirst(q, 0, 1, true), c.aFirst)
            << int(c.takenA) << "/" << int(c.busyA) << "/" << c.costA << " against " << int(c.takenB) << "/"
            << int(c.busyB) << "/" << c.costB;
        if (c.aFirst) {
            EXPECT_FALSE(RootMoveGoesFirst(q, 1, 0, true));
        }
        // Stopping at the first key: only the passes count, the list order decides the rest.
        EXPECT_EQ(RootMoveGoesFirst(q, 0, 1, false), c.takenA < c.takenB);
        EXPECT_EQ(RootMoveGoesFirst(q, 1, 0, false), c.takenB < c.takenA);
    }
}

// Two workers on one first move (LetAnalyzeTheSameMoveInTwoThreads): each
// runs the pass it was dealt. The second taker gets the next pass, and the
// first keeps its own though the move's pass count has grown meanwhile.
TEST(RootMoveOrder, EachTakerOfAMoveRunsThePassItWasDealt) {
    TRootMoveSolver q(2, 2);
    q.AddRootMove(TMove{8, 16, 0, 0});
    TRootMoveDeal first, second, third;
    ASSERT_TRUE(DealRootMove(q, 0, true, false, true, first));
    ASSERT_TRUE(DealRootMove(q, 0, true, false, true, second));
    EXPECT_EQ(first.m_nIndex, 0u);
    EXPECT_EQ(second.m_nIndex, 0u);
    EXPECT_EQ(first.m_nPasses, 0) << "dealt before the second worker took the move";
    EXPECT_EQ(second.m_nPasses, 1);
    EXPECT_EQ(q.m_aMoveTaken[0], 2);
    EXPECT_EQ(q.m_aMoveBusy[0], 2);
    // Without two workers on a move, or for a worker past the move's passes, nothing is dealt.
    EXPECT_FALSE(DealRootMove(q, 0, false, false, true, third));
    EXPECT_FALSE(DealRootMove(q, 3, true, false, true, third));
    EXPECT_EQ(q.m_aMoveTaken[0], 2);
}

// The single-level rule reads the per-kind counts the blocked-figure search
// stored at the root, not its record of squares (which holds a figure twice
// when its second listing pass runs).
TEST(RootWorkersSingleLevel, LoneQueenAgainstOneBlackRookByThePerKindCounts) {
    struct Case {
        const char* fen;
        uint8_t queens, rooks, bishops, knights;
        bool expected;
    } const cases[] = {
        {"k7/8/8/8/8/8/1r6/r1Q4K w - - 0 1", 0, 1, 0, 0, true},  // one of the two rooks counted
        {"k7/8/8/8/8/8/1r6/r1Q4K w - - 0 1", 0, 0, 0, 0, false}, // neither counted
        {"k7/8/8/8/8/8/1r6/r1Q4K w - - 0 1", 0, 2, 0, 0, false}, // both
        {"k7/8/8/8/8/8/1b6/r1Q4K w - - 0 1", 0, 0, 1, 0, true},  // the bishop counted, the rook not
        {"k7/8/8/8/8/8/1b6/r1Q4K w - - 0 1", 0, 0, 0, 0, false}, // nothing counted
        {"k7/8/8/8/8/8/1b6/r1Q1R2K w - - 0 1", 0, 0, 1, 0, false}, // White has a rook too
    };
    for (const Case& c : cases) {
        TSearchFixture fx;
        TChessboard& root = fx.SetRoot(c.fen, 13);
        TSearchData& sd = *root.m_pSearchData;
        sd.m_nInactiveQueens = c.queens;
        sd.m_nInactiveRooks = c.rooks;
        sd.m_nInactiveBishops = c.bishops;
        sd.m_nInactiveKnights = c.knights;
        // The record of blocked squares must not count.
        sd.m_nBlockedFigures = 2;
        sd.m_aBlockedFigureSquare[0] = sd.m_aBlockedFigureSquare[1] = uint8_t(Sq("b2"));
        EXPECT_EQ(IsLoneQueenAgainstOneBlackRook(root), c.expected) << c.fen << " " << int(c.rooks);
    }
}

} // namespace

}  // namespace solver_root_root_workers_test
