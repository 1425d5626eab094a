#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "chess/board/search_data.h"
#include "problems/problem.h"
#include "problems/root_move_solver.h"
#include "support/problem_test_helpers.h"

namespace problems_problem_object_test {

namespace {

TEST(ProblemObject, OneProcessorGivesPlainBoardOneThreadModeOne) {
    ThreadSettingsScope scope(1, 0);
    TChessProblem p;
    EXPECT_EQ(p.RootSolver(), nullptr);
    EXPECT_EQ(p.m_nThreads, 1);
    EXPECT_EQ(p.m_nBoardThreads, 1);
    EXPECT_EQ(p.m_nSolveMode, 1);
    ASSERT_NE(p.m_pBoard, nullptr);
    EXPECT_EQ(p.m_pBoard->m_pProblem, &p);
    EXPECT_EQ(p.m_pCurrentNode, p.m_pBoard);
    EXPECT_EQ(p.m_pBoard->m_nPlies, 5);
    ASSERT_NE(p.m_pBoard->m_pSearchData, nullptr);
    EXPECT_EQ(p.m_pBoard->m_pSearchData->m_pRootBoard, p.m_pBoard);
    EXPECT_EQ(p.m_nPlies, 3);
    EXPECT_EQ(p.m_nPliesCopy, 3);
    EXPECT_EQ(p.m_chThreadsOption, -1);
    EXPECT_EQ(p.m_bIdle.load(), 1);
    EXPECT_EQ(p.m_TempRegister.m_pOwnerProblem, &p);
    EXPECT_EQ(p.GetRootMoveThreadCount(), 0u);
}

TEST(ProblemObject, EightProcessorsGiveRootMoveSolverForEightWorkers) {
    ThreadSettingsScope scope(8, 0);
    TChessProblem p;
    TRootMoveSolver* solver = p.RootSolver();
    ASSERT_NE(solver, nullptr);
    EXPECT_EQ(static_cast<TChessboard*>(solver), p.m_pBoard);
    EXPECT_EQ(solver->m_shThreadCount, 8);
    EXPECT_EQ(solver->m_shProcessorCount, 8);
    EXPECT_EQ(p.m_nThreads, 8);
    EXPECT_EQ(p.m_nSolveMode, 5);
    EXPECT_EQ(p.m_pBoard->m_pProblem, &p);
    EXPECT_EQ(p.m_pBoard->m_nRelaxStage, 1);
    ASSERT_NE(p.m_pBoard->m_pSearchData, nullptr);
    EXPECT_EQ(p.m_pBoard->m_pSearchData->m_pRootBoard, p.m_pBoard);
    EXPECT_TRUE(solver->m_RootMoves.empty());
}

TEST(ProblemObject, DefaultThreadCountAbove255IsStoredAs255) {
    ThreadSettingsScope scope(2, 300);
    TChessProblem p;
    EXPECT_EQ(p.m_nThreads, 255);
    ASSERT_NE(p.RootSolver(), nullptr);
    EXPECT_EQ(p.RootSolver()->m_shThreadCount, 255);
}

TEST(ProblemObject, PrepareSolveKeepsADefaultAbove255At255) {
    // The default travels through a byte argument; unclamped, 300 would become 44.
    ThreadSettingsScope scope(1, 0);
    TChessProblem p;
    EngineThreadCount.store(300);
    p.PrepareSolve(0);
    EXPECT_EQ(p.m_nThreads, 255);
    EXPECT_EQ(p.m_nBoardThreads, 255);
    EXPECT_EQ(p.m_nSolveMode, 5);
}

TEST(ProblemObject, ThreadsOptionAbove127DoesNotReadAsAbsent) {
    ThreadSettingsScope scope(1, 0);
    TChessProblem p;
    p.SetThreadsOption(200);
    EXPECT_EQ(p.m_chThreadsOption, 127);
    p.SetThreadCount(3);
    EXPECT_EQ(p.m_nThreads, 127); // the file's value, not the request
    p.SetThreadsOption(-5);
    EXPECT_EQ(p.m_chThreadsOption, -1);
    p.SetThreadsOption(12);
    EXPECT_EQ(p.m_chThreadsOption, 12);
}

TEST(ProblemObject, ChangeMoveLimitStaysWithinOneTo599Plies) {
    ThreadSettingsScope scope(1, 0);
    TChessProblem p;
    struct Case {
        uint16_t plies;
        int moves;
        uint16_t expected;
    } cases[] = {{599, +1, 599}, {1, -1, 1}, {597, +1, 599}, {3, -1, 1}, {3, +2, 7}, {3, -300, 1}};
    for (const Case& c : cases) {
        p.m_nPlies = c.plies;
        EXPECT_EQ(p.ChangeMoveLimit(c.moves), c.expected) << c.plies << " " << c.moves;
        EXPECT_EQ(p.m_nPlies, c.expected);
        EXPECT_EQ(p.m_nPliesCopy, c.expected);
        EXPECT_EQ(p.m_pBoard->m_nPlies, c.expected);
        EXPECT_EQ(p.m_pBoard->m_nRootPlies, c.expected);
    }
}

TEST(ProblemObject, ThreadsOptionOverridesRequestAndSameValuesRebuildNothing) {
    ThreadSettingsScope scope(8, 0);
    TChessProblem p;
    p.m_pBoard->m_aBoard[4] = WK;
    p.m_nSolveMode = 6;
    p.m_chThreadsOption = 4;
    p.SetThreadCount(2);
    ASSERT_NE(p.RootSolver(), nullptr);
    EXPECT_EQ(p.RootSolver()->m_shThreadCount, 4);
    EXPECT_EQ(p.m_nThreads, 4);
    EXPECT_EQ(p.m_pBoard->m_aBoard[4], WK); // the squares move to the new root
    EXPECT_EQ(p.m_nSolveMode, 6);
    EXPECT_EQ(p.m_pBoard->m_pProblem, &p);
    TChessboard* built = p.m_pBoard;
    p.SetThreadCount(7);
    EXPECT_EQ(p.m_pBoard, built);
    p.m_chThreadsOption = -1;
    p.SetThreadCount(1);
    EXPECT_EQ(p.RootSolver(), nullptr);
    EXPECT_EQ(p.m_nBoardThreads, 1);
    EXPECT_EQ(p.m_pCurrentNode, p.m_pBoard);
    p.SetThreadCount(0); // 0: the processor count
    EXPECT_EQ(p.m_nThreads, 8);
}

TEST(ProblemObject, SolvingCopyHasPlainBoardAndEffectiveSchedulerLevels) {
    ThreadSettingsScope scope(8, 0);
    TChessProblem p;
    p.m_nId = 17;
    p.m_nPlies = p.m_nPliesCopy = 21;
    p.m_pBoard->m_nRootPlies = p.m_pBoard->m_nPlies = 21;
    p.m_nSchedulerLevels = 3;
    p.m_shSchedulerLevelsOption = -1;
    p.m_sDescription = L"not copied";
    p.m_mapVariants[L"x"] = TProblemVariant{L"x", {}};
    p.m_nNodes = 99;
    p.m_nControl = 1;
    ASSERT_NE(p.RootSolver(), nullptr);
    TChessProblem copy(p);
    EXPECT_EQ(copy.RootSolver(), nullptr);
    EXPECT_EQ(copy.m_nBoardThreads, 1); // a plain board must never be taken for a solver
    EXPECT_EQ(copy.GetRootMoveThreadCount(), 0u);
    EXPECT_EQ(copy.m_pBoard->m_pProblem, &copy);
    EXPECT_EQ(copy.m_pBoard->m_pPrev, nullptr);
    ASSERT_NE(copy.m_pBoard->m_pSearchData, nullptr);
    EXPECT_NE(copy.m_pBoard->m_pSearchData, p.m_pBoard->m_pSearchData);
    EXPECT_EQ(copy.m_pBoard->m_pSearchData->m_pRootBoard, copy.m_pBoard);
    EXPECT_EQ(copy.m_shSchedulerLevelsOption, 3);
    EXPECT_EQ(copy.m_nId, 17u);
    EXPECT_EQ(copy.m_nNodes.load(), 0u);
    EXPECT_EQ(copy.m_nControl.load(), 1);
    EXPECT_TRUE(copy.m_sDescription.empty());
    EXPECT_TRUE(copy.m_mapVariants.empty());
    EXPECT_EQ(copy.m_TempRegister.m_Store.m_nBucketCount, 0x80000u);
    EXPECT_EQ(copy.m_TempRegister.m_pOwnerProblem, &copy);
}

TEST(ProblemObject, SolvingCopyOfAShortProblemGetsTheSmallRegister) {
    ThreadSettingsScope scope(1, 0);
    TChessProblem p;
    p.m_pBoard->m_nRootPlies = 5;
    TChessProblem copy(p);
    EXPECT_EQ(copy.m_TempRegister.m_Store.m_nBucketCount, 0x4000u);
}

TEST(ProblemObject, RootMoveWorkerOwnsACloneOfTheRoot) {
    TRootMoveSolver solver(2, 2);
    solver.m_aBoard[10] = WQ;
    solver.m_nPlies = 9;
    solver.AddRootMove(MakeMove4(10, 18));
    EXPECT_EQ(solver.m_aMoveResult.at(0), 254);
    EXPECT_EQ(solver.m_aMoveBusy.at(0), 0);
    TRootMoveWorker worker(&solver, 1);
    EXPECT_NE(worker.m_pBoard, static_cast<TChessboard*>(&solver));
    EXPECT_EQ(worker.m_pBoard->m_aBoard[10], WQ);
    EXPECT_EQ(worker.m_pBoard->m_nPlies, 9);
    ASSERT_NE(worker.m_pBoard->m_pSearchData, nullptr);
    EXPECT_NE(worker.m_pBoard->m_pSearchData, solver.m_pSearchData);
    EXPECT_EQ(worker.m_pBoard->m_pSearchData->m_pRootBoard, worker.m_pBoard);
    EXPECT_EQ(worker.m_nOutcome, 0);
    EXPECT_EQ(worker.m_nIndex, 1);
}

// The tables a solve's threads share are made by whichever thread asks first:
// threads asking at once all get the same ones, and what one of them records
// the others see. A solving copy takes the relaxed settings counted so far.
TEST(ProblemObject, ThreadsAskingAtOnceShareOneSetOfSolveTables) {
    ThreadSettingsScope scope(1, 0);
    for (int round = 0; round < 20; ++round) {
        TChessProblem p;
        ASSERT_EQ(p.SolveTablesIfMade(), nullptr);
        ASSERT_EQ(p.BestDefencesIfMade(), nullptr);
        std::vector<const TSolveTables*> tables(8);
        std::vector<const TBestDefenceRecord*> records(8);
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&, t] {
                tables[t] = &p.SolveTables();
                records[t] = &p.BestDefences();
                p.RecordRelaxedHeuristicSetting(uint32_t(t % 2), 0);
            });
        for (std::thread& t : threads)
            t.join();
        for (int t = 0; t < 8; ++t) {
            EXPECT_EQ(tables[t], p.SolveTablesIfMade());
            EXPECT_EQ(records[t], p.BestDefencesIfMade());
        }
        EXPECT_EQ(p.m_nProgressMoves.load(), 2u) << "each setting counted once";
        TChessProblem copy(p);
        ASSERT_NE(copy.SolveTablesIfMade(), nullptr);
        EXPECT_EQ(copy.SolveTablesIfMade()->m_setRelaxedHeuristicSettings.size(), 2u);
    }
}

} // namespace

}  // namespace problems_problem_object_test
