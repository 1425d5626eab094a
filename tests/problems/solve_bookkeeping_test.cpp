#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <cstring>
#include <thread>
#include <vector>

#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "problems/problem.h"
#include "support/recording_prompt.h"
#include "support/problem_test_helpers.h"

namespace problems_solve_bookkeeping_test {

namespace {

class SolveBookkeeping : public ::testing::Test {
  protected:
    ThreadSettingsScope m_Scope{1, 0};
    TChessProblem m_Problem;
};

TEST_F(SolveBookkeeping, StopOnDualStopsAtTheSecondDistinctKey) {
    m_Problem.m_nOptions = OPT_STOPONDUAL;
    m_Problem.AddKeyMove(MakeMove4(12, 28));
    EXPECT_EQ(m_Problem.m_nControl.load(), 0);
    m_Problem.AddKeyMove(MakeMove4(12, 28, 0, 55)); // the same key with another score byte
    EXPECT_EQ(m_Problem.m_nControl.load(), 0);
    EXPECT_EQ(m_Problem.m_vKeyMoves.size(), 1u);
    m_Problem.AddKeyMove(MakeMove4(6, 21));
    EXPECT_EQ(m_Problem.m_nControl.load(), 3);
    EXPECT_EQ(m_Problem.m_shControlThreadNo.load(), -1);
    EXPECT_EQ(m_Problem.m_chControlLock.load(), 0);
}

TEST_F(SolveBookkeeping, SameKeyFromTwoThreadsCountsOnce) {
    m_Problem.m_nOptions = OPT_STOPONDUAL;
    uint8_t slot[kSolveSlotBytes] = {};
    m_Problem.m_pSolveSlot = slot;
    for (int round = 0; round < 50; ++round) {
        m_Problem.m_vKeyMoves.clear();
        std::memset(slot, 0, sizeof slot);
        std::barrier start(2);
        auto report = [&] {
            start.arrive_and_wait();
            m_Problem.AddKeyMove(MakeMove4(3, 39));
        };
        std::thread a(report), b(report);
        a.join();
        b.join();
        ASSERT_EQ(m_Problem.m_vKeyMoves.size(), 1u);
        EXPECT_EQ(slot[0], 1);
        EXPECT_EQ(slot[1], 1);
        EXPECT_EQ(m_Problem.m_nControl.load(), 0);
    }
    uint32_t published = 0;
    std::memcpy(&published, slot + kSolveSlotMovesOffset, 4);
    EXPECT_EQ(published, MakeMove4(3, 39).AsU32());
}

TEST_F(SolveBookkeeping, StopOnThreeAndFourSolutions) {
    struct Case {
        uint16_t option;
        size_t stopsAt;
    } cases[] = {{OPT_STOPON3SOL, 3}, {OPT_STOPON4SOL, 4}};
    for (const Case& c : cases) {
        TChessProblem p;
        p.m_nOptions = c.option;
        for (size_t k = 1; k <= c.stopsAt; ++k) {
            p.AddKeyMove(MakeMove4(int(k), int(k) + 16));
            EXPECT_EQ(p.m_nControl.load(), k == c.stopsAt ? 3 : 0) << c.option << " key " << k;
        }
    }
}

TEST_F(SolveBookkeeping, WildcardFirstMove) {
    EXPECT_FALSE(m_Problem.HasWildcardFirstMove());
    SquareList23 data{};
    data.m_aSquares[0] = 7;
    m_Problem.AddFirstMoveEntry(m_Problem.m_pBoard, MakeMove4(4, 4), data);
    EXPECT_TRUE(m_Problem.HasWildcardFirstMove());
    EXPECT_FALSE(m_Problem.FindSelectedFirstMove(MakeMove4(12, 28)));
    ASSERT_EQ(m_Problem.m_pFirstMoveMap->size(), 1u);
    EXPECT_EQ(m_Problem.m_pFirstMoveMap->begin()->second.m_ReplySquares.m_aSquares[0], 7);
}

TEST_F(SolveBookkeeping, FirstMoveEntryHoldsThePositionAfterTheMove) {
    SetPieces(*m_Problem.m_pBoard, {{4, WK}, {60, BK}, {12, WP}});
    m_Problem.m_pBoard->m_nPlies = 5;
    SquareList23 data{};
    m_Problem.AddFirstMoveEntry(m_Problem.m_pBoard, MakeMove4(12, 28), data);
    EXPECT_TRUE(m_Problem.FindSelectedFirstMove(MakeMove4(12, 28, 0, 99)));
    EXPECT_FALSE(m_Problem.FindSelectedFirstMove(MakeMove4(12, 20)));
    const TChessboard& after = m_Problem.m_pFirstMoveMap->at({12, 28, 0}).m_Node;
    EXPECT_EQ(after.m_aBoard[28], WP);
    EXPECT_EQ(after.m_aBoard[12], 0);
    EXPECT_EQ(after.m_pPrev, m_Problem.m_pBoard);
    EXPECT_EQ(m_Problem.m_pBoard->m_aBoard[12], WP); // the root is left as it was
}

TEST_F(SolveBookkeeping, RequiresWithoutNamesIsSatisfied) {
    EXPECT_TRUE(m_Problem.RequiresSatisfied());
    EXPECT_TRUE(m_Problem.AllSolutionsRequiresSatisfied());
    m_Problem.m_setRequires.Make().insert("KQkr");
    EXPECT_FALSE(m_Problem.RequiresSatisfied()); // no such register is loaded
    m_Problem.m_setAllSolutionsRequires.Make().insert(std::string(80, 'Q'));
    EXPECT_FALSE(m_Problem.AllSolutionsRequiresSatisfied()); // more men than the board holds
}

TEST_F(SolveBookkeeping, PreloadStopsAtTheRegisterCapacity) {
    TChessboard board{};
    for (uint8_t i = 0; i < 5; ++i) {
        board.m_aBoard[i] = WQ;
        m_Problem.AddPreloadPosition(board.m_aBoard, uint16_t(9 + i));
    }
    m_Problem.AddPreloadPosition(board.m_aBoard, 13); // already present
    EXPECT_EQ(m_Problem.m_mapPreloadPositions->size(), 5u);
    m_Problem.m_TempRegister.SetCapacity(16);
    m_Problem.m_TempRegister.m_nCapacity = 3;
    m_Problem.PreloadPositionsIntoTempRegister(m_Problem.m_pBoard);
    EXPECT_EQ(m_Problem.m_TempRegister.GetElementsIn(), 3u);
}

TEST_F(SolveBookkeeping, ObservedPositionsRecordTheNodesSpent) {
    uint8_t board[64] = {WK};
    m_Problem.m_nNodes2 = 100;
    m_Problem.RecordObservedPosition(board, 1, 2, 100); // nothing spent: nothing recorded
    EXPECT_TRUE(m_Problem.ObservedPositions().empty());
    m_Problem.RecordObservedPosition(board, 1, 2, 60);
    EXPECT_EQ(m_Problem.ObservedPositions().at((uint64_t(2) << 32) | 1).at(BoardImage(board)), 40u);
    m_Problem.m_nNodes2 = 170; // a second record of the same board replaces the first
    m_Problem.RecordObservedPosition(board, 1, 2, 160);
    EXPECT_EQ(m_Problem.ObservedPositions().at((uint64_t(2) << 32) | 1).at(BoardImage(board)), 10u);
    EXPECT_EQ(m_Problem.ObservedPositions().size(), 1u);
    m_Problem.ClearObservedPositions();
    EXPECT_TRUE(m_Problem.ObservedPositions().empty());
}

TEST_F(SolveBookkeeping, ExpectedMoveOrderedSecondStopsAndIsMarked) {
    m_Problem.m_vExpectedSortWhiteMoves.push_back(MakeMove4(12, 28));
    m_Problem.m_vExpectedSortWhiteMoves.push_back(MakeMove4(6, 21));
    TMove ordered[] = {MakeMove4(12, 28), MakeMove4(1, 18), MakeMove4(6, 21)};
    m_Problem.CheckExpectedSortWhiteMoves(ordered, 3, nullptr);
    EXPECT_EQ(m_Problem.m_nControl.load(), 3);
    EXPECT_EQ(m_Problem.m_shControlThreadNo.load(), -1);
    EXPECT_EQ(m_Problem.m_vExpectedSortWhiteMoves[0].from, 12);
    EXPECT_EQ(m_Problem.m_vExpectedSortWhiteMoves[1].from, 6 + 64);
    EXPECT_EQ(m_Problem.m_vExpectedSortWhiteMoves[1].to, 21 + 64);
}

// The mark of a failed check is the report's: a later check (the next solve
// of the problem, a search by heuristics) compares the moves as written, and
// marks a failed move once.
TEST_F(SolveBookkeeping, ALaterOrderCheckComparesTheMovesAsWritten) {
    m_Problem.m_vExpectedSortWhiteMoves.push_back(MakeMove4(12, 28));
    const TMove wrong[] = {MakeMove4(1, 18)}, right[] = {MakeMove4(12, 28)};
    m_Problem.CheckExpectedSortWhiteMoves(wrong, 1, nullptr);
    m_Problem.CheckExpectedSortWhiteMoves(wrong, 1, nullptr);
    EXPECT_EQ(m_Problem.m_vExpectedSortWhiteMoves[0].from, 12 + 64);
    EXPECT_EQ(m_Problem.m_vExpectedSortWhiteMoves[0].to, 28 + 64);
    m_Problem.m_nControl = 0;
    m_Problem.CheckExpectedSortWhiteMoves(right, 1, nullptr);
    EXPECT_EQ(m_Problem.m_nControl.load(), 0);
    EXPECT_EQ(m_Problem.m_vExpectedSortWhiteMoves[0].from, 12);
    EXPECT_EQ(m_Problem.m_vExpectedSortWhiteMoves[0].to, 28);
}

TEST_F(SolveBookkeeping, ExpectedMovesInOrderLetTheSolveRunUnlessOnly) {
    m_Problem.m_bMirrored = 1; // expected moves are written for the unmirrored board
    m_Problem.m_vExpectedSortWhiteMoves.push_back(MakeMove4(12, 28)); // e2-e4 is d2-d4 mirrored
    TMove ordered[] = {MakeMove4(11, 27)};
    m_Problem.CheckExpectedSortWhiteMoves(ordered, 1, nullptr);
    EXPECT_EQ(m_Problem.m_nControl.load(), 0);
    m_Problem.m_nOptions = OPT_EXPECTEDSORTWHITEMOVES | OPT_EXPECTEDSORTWHITEMOVESONLY;
    m_Problem.CheckExpectedSortWhiteMoves(ordered, 1, nullptr);
    EXPECT_EQ(m_Problem.m_nControl.load(), 3);
}

// SWMONLY with no expected move asks for the order check alone: the solve
// stops before any root move is searched, with or without the node to sort.
TEST_F(SolveBookkeeping, OnlyTheOrderCheckStopsEvenWithoutExpectedMoves) {
    TMove ordered[] = {MakeMove4(12, 28)};
    m_Problem.CheckExpectedSortWhiteMoves(ordered, 1, nullptr);
    EXPECT_EQ(m_Problem.m_nControl.load(), 0) << "without the option nothing is checked";
    m_Problem.m_nOptions = OPT_EXPECTEDSORTWHITEMOVESONLY;
    for (TChessboard* node : {static_cast<TChessboard*>(nullptr), m_Problem.m_pBoard}) {
        m_Problem.m_nControl = 0;
        m_Problem.m_shControlThreadNo = 0;
        m_Problem.CheckExpectedSortWhiteMoves(ordered, 1, node);
        EXPECT_EQ(m_Problem.m_nControl.load(), 3) << (node ? "with" : "without") << " a node";
        EXPECT_EQ(m_Problem.m_shControlThreadNo.load(), -1);
    }
}

TEST_F(SolveBookkeeping, SpecialHeuristicsOptionsAreExclusiveAndListFigures) {
    TChessboard& root = *m_Problem.m_pBoard;
    root.m_nHeuristics = SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED | SH_SEASNAKE;
    m_Problem.m_mapSpecialHeuristics.Make()[SH_KEEPKINGONTHEEDGE] = "";
    m_Problem.m_mapSpecialHeuristics.Make()[SH_SEASNAKE] = "off";
    m_Problem.m_mapSpecialHeuristics.Make()[SH_DONTLETFIGUREUNBLOCK] = "a1, h8 c3";
    m_Problem.m_bMirrored = 1;
    m_Problem.ApplySpecialHeuristicsOptions(&root);
    EXPECT_EQ(root.m_nHeuristics, uint32_t(SH_KEEPKINGONTHEEDGE | SH_DONTLETFIGUREUNBLOCK));
    const TSearchData& sd = *root.m_pSearchData;
    ASSERT_EQ(sd.m_nUnblockFigures, 3);
    EXPECT_EQ(sd.m_aUnblockSquares[0], 7);  // a1 mirrored: h1
    EXPECT_EQ(sd.m_aUnblockSquares[1], 56); // h8 mirrored: a8
    EXPECT_EQ(sd.m_aUnblockSquares[2], 21); // c3 mirrored: f3
    EXPECT_EQ(root.m_aFigureSquares[2], 21);
    EXPECT_EQ(root.m_aFigureSquares[3], NO_SQUARE);
}

TEST_F(SolveBookkeeping, BadFigureListIsReported) {
    m_Problem.m_mapSpecialHeuristics.Make()[SH_DONTLETFIGUREUNBLOCK] = "a1,";
    EXPECT_THROW(m_Problem.ApplySpecialHeuristicsOptions(m_Problem.m_pBoard), NotationError);
}

TEST_F(SolveBookkeeping, DefenceFlags) {
    const TMove a = MakeMove4(60, 59), b = MakeMove4(52, 44);
    m_Problem.SetMoveFlag(a, true);
    m_Problem.SetMoveFlag(b, false);
    EXPECT_FALSE(m_Problem.RemoveFlaggedMove(b)); // clear bit: stays
    m_Problem.SetMoveFlag(b, true);               // a clear bit is not set again
    EXPECT_FALSE(m_Problem.RemoveFlaggedMove(b));
    m_Problem.SetMoveFlag(a, true); // a set bit stays set
    EXPECT_TRUE(m_Problem.RemoveFlaggedMove(a));
    EXPECT_EQ(m_Problem.BestDefences().m_vBestDefences.size(), 1u);
    EXPECT_EQ(m_Problem.BestDefences().m_vBestDefenceBits.size(), 1u);
    EXPECT_FALSE(m_Problem.RemoveFlaggedMove(a));
}

TEST_F(SolveBookkeeping, DefenceListReadWhileTheSearchAppends) {
    // The best-defence search appends refutations while the window reads the
    // list: readers must never see a vector in the middle of growing.
    constexpr int kMoves = 3000;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < kMoves; ++i) m_Problem.SetMoveFlag(MakeMove4(uint8_t(i % 64), uint8_t(i / 64)), i % 3 == 0);
        done = true;
    });
    size_t seen = 0;
    while (!done) {
        const std::vector<TMove> copy = m_Problem.GetBestDefences();
        EXPECT_GE(copy.size(), seen);
        seen = copy.size();
        if (!copy.empty()) EXPECT_GE(m_Problem.GetMoveFlag(copy.back()), 0);
        (void)m_Problem.HasBestDefences();
    }
    writer.join();
    EXPECT_EQ(m_Problem.GetBestDefences().size(), size_t(kMoves));
    EXPECT_EQ(m_Problem.GetMoveFlag(MakeMove4(3, 0)), 1);
    EXPECT_EQ(m_Problem.GetMoveFlag(MakeMove4(1, 0)), 0);
    EXPECT_EQ(m_Problem.GetMoveFlag(MakeMove4(1, 63)), -1);
}

TEST_F(SolveBookkeeping, PickBestDefence) {
    const TMove m0 = MakeMove4(60, 59), m1 = MakeMove4(60, 61), m2 = MakeMove4(52, 44),
                m3 = MakeMove4(51, 43);
    struct Case {
        std::vector<TDefenceRecord> records;
        TMove chosen;
    } cases[] = {
        // The largest node count wins; equal counts keep the earlier record.
        {{{m0, 10, 5, 0}, {m1, 40, 5, 0}, {m2, 40, 5, 0}}, m1},
        // A leading run of flagged records gives way to the first unflagged one.
        {{{m0, 90, 5, 1}, {m1, 30, 5, 0}, {m2, 20, 5, 0}}, m1},
        // Record 0 counts as flagged whatever its flag: the next unflagged
        // record takes the lead even with fewer nodes, later ones only with more.
        {{{m0, 50, 5, 0}, {m1, 10, 5, 0}, {m2, 10, 5, 0}, {m3, 11, 5, 0}}, m3},
        {{{m0, 50, 5, 0}, {m1, 10, 5, 0}}, m1},
        // A small count with a far longer record elsewhere: the longest record.
        {{{m0, 5, 10, 0}, {m1, 20, 10, 0}, {m2, 3, 400, 0}, {m3, 1, 1, 0}}, m2},
    };
    for (const Case& c : cases) {
        TChessProblem p;
        p.PickBestDefence(c.records);
        ASSERT_EQ(p.BestDefences().m_vBestDefences.size(), 1u);
        EXPECT_TRUE(IsSameMove(p.BestDefences().m_vBestDefences[0], c.chosen));
        EXPECT_TRUE(p.BestDefences().m_vBestDefenceBits[0]);
        EXPECT_EQ(p.BestDefences().m_mapDefenceNodeCounts.size(), c.records.size());
    }
    // A list already chosen is left alone.
    TChessProblem p;
    p.SetMoveFlag(m3, true);
    p.PickBestDefence(cases[0].records);
    EXPECT_EQ(p.BestDefences().m_vBestDefences.size(), 1u);
    EXPECT_TRUE(p.BestDefences().m_mapDefenceNodeCounts.empty());
}

TEST_F(SolveBookkeeping, DeepestPositionKeepsAFullSolveSnapshot) {
    TChessboard& root = *m_Problem.m_pBoard;
    SetPieces(root, {{4, WK}, {60, BK}});
    TChessboard node = root;
    node.m_aBoard[0] = WR;
    // From a played position first: side -1, replaced by the next full solve.
    m_Problem.m_bFromPlayedPosition = 1;
    m_Problem.UpdateDeepestPosition(&node);
    EXPECT_EQ(m_Problem.m_KeySnapshot.m_chSide, -1);
    m_Problem.m_bFromPlayedPosition = 0;
    m_Problem.UpdateDeepestPosition(&root);
    EXPECT_EQ(m_Problem.m_KeySnapshot.m_chSide, 1);
    EXPECT_EQ(m_Problem.m_KeySnapshot.m_aBoard[0], 0);
    // A full-solve snapshot survives a solve from a played position...
    m_Problem.m_bFromPlayedPosition = 1;
    m_Problem.UpdateDeepestPosition(&node);
    EXPECT_EQ(m_Problem.m_KeySnapshot.m_chSide, 1);
    EXPECT_EQ(m_Problem.m_KeySnapshot.m_aBoard[0], 0);
    // ...and within a full solve the latest key position wins.
    m_Problem.m_bFromPlayedPosition = 0;
    m_Problem.UpdateDeepestPosition(&node);
    EXPECT_EQ(m_Problem.m_KeySnapshot.m_aBoard[0], WR);
}

TEST_F(SolveBookkeeping, RestoringFromADifferentRootChangesOnlySafeMode) {
    TChessboard& root = *m_Problem.m_pBoard;
    SetPieces(root, {{4, WK}, {60, BK}});
    root.m_nHeuristics = SH_KEYLINE;
    m_Problem.m_bSafeMode = 1;
    m_Problem.UpdateDeepestPosition(&root);
    EXPECT_FALSE(TChessProblem().RestoreKeySnapshot(&root)); // an empty snapshot
    root.m_aBoard[0] = WR;
    root.m_nHeuristics = 0;
    m_Problem.m_bSafeMode = 0;
    EXPECT_TRUE(m_Problem.RestoreKeySnapshot(&root)); // a snapshot is there, whatever it then restores
    EXPECT_EQ(m_Problem.m_bSafeMode.load(), 1);
    EXPECT_EQ(root.m_nHeuristics, 0u);
    root.m_aBoard[0] = 0;
    EXPECT_TRUE(m_Problem.RestoreKeySnapshot(&root));
    EXPECT_EQ(root.m_nHeuristics, uint32_t(SH_KEYLINE));
}

TEST_F(SolveBookkeeping, PieceCountWarning) {
    TChessboard& root = *m_Problem.m_pBoard;
    SetPieces(root, {{4, WK}, {60, BK}, {8, WP}, {9, WP}});
    EXPECT_TRUE(m_Problem.WarnAboutPieceCount(nullptr));
    SetPieces(root, {{4, WK},
                     {60, BK},
                     {8, WP},
                     {9, WP},
                     {10, WP},
                     {11, WP},
                     {12, WP},
                     {13, WP},
                     {14, WP},
                     {15, WP},
                     {0, WQ},
                     {1, WQ}});
    {
        RecordingPrompt ui; // answers No
        int window = 0;
        EXPECT_FALSE(m_Problem.WarnAboutPieceCount(&window));
        ASSERT_EQ(ui.m_Captions.size(), 1u);
        EXPECT_EQ(ui.m_Captions[0], "Question");
        EXPECT_NE(ui.m_Texts[0].find("anyway?"), std::string::npos);
    }
    // Without a window the note goes to standard error: standard output carries result lines only.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(m_Problem.WarnAboutPieceCount(nullptr));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("218 moves"), std::string::npos);
}

TEST_F(SolveBookkeeping, PrepareSolveChoosesModeAndLevels) {
    struct Case {
        unsigned processors;
        uint8_t requestedMode, requestedThreads, threadsArg;
        uint16_t options;
        uint8_t expectedMode, expectedThreads;
    } cases[] = {
        {1, 0, 0, 0, 0, 1, 1}, {1, 0, 0, 0, OPT_ALLSOLUTIONS, 2, 1},
        {4, 0, 0, 0, 0, 5, 4}, {4, 0, 0, 0, OPT_ALLSOLUTIONS, 6, 4},
        {1, 0, 3, 0, 0, 5, 3}, {1, 2, 0, 6, 0, 6, 6},
    };
    for (const Case& c : cases) {
        OverrideProblemProcessorCount(c.processors);
        TChessProblem p;
        p.m_nRequestedSolveMode = c.requestedMode;
        p.m_nRequestedThreads = c.requestedThreads;
        p.m_nOptions = c.options;
        p.m_chLevelsOption = 3;
        TChessboard* root = p.PrepareSolve(c.threadsArg);
        EXPECT_EQ(root, p.m_pBoard);
        EXPECT_EQ(p.m_nSolveMode, c.expectedMode) << c.processors << " " << int(c.requestedThreads);
        EXPECT_EQ(p.m_nThreads, c.expectedThreads);
        EXPECT_EQ(p.m_nMultithreadingLevels, (c.expectedMode & 4) ? 3 : MultithreadingLevels.load());
    }
}

TEST_F(SolveBookkeeping, PrepareSolveSchedulerLevels) {
    m_Problem.m_shSchedulerLevelsOption = 0;
    m_Problem.m_bCustomScheduler = 1;
    m_Problem.PrepareSolve(0);
    EXPECT_EQ(m_Problem.m_nSchedulerLevels, 0);
    EXPECT_EQ(m_Problem.m_bCustomScheduler, 0);
    m_Problem.m_shSchedulerLevelsOption = -1;
    m_Problem.PrepareSolve(0);
    EXPECT_EQ(m_Problem.m_nSchedulerLevels, SchedulerLevels.load());
}

} // namespace

}  // namespace problems_solve_bookkeeping_test
