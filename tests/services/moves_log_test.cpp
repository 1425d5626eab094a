#include <gtest/gtest.h>

#include <cstdio>

#include "chess/board/position_id.h"
#include "chess/board/search_data.h"
#include "problems/problem.h"
#include "problems/special_heuristics_names.h"
#include "services/moves_log.h"
#include "support/log_folder.h"
#include "support/temp_dir.h"

namespace services_moves_log_test {

namespace {

const std::string kDashes52(52, '-');

struct MovesLog : ::testing::Test {
    TempDir dir;
    TChessProblem problem;
    TChessboard* root = problem.m_pBoard;
    TSearchData* data = root->m_pSearchData;

    void SetUp() override {
        SetMovesLogDirectory(dir.Path());
        problem.m_nId = 17;
        root->m_nRootPlies = root->m_nPlies = 9;
        PutPiece(*root, 4, WK);
        PutPiece(*root, 12, WP);
        PutPiece(*root, 60, BK);
        data->m_shThreadNo = 3;
    }
    void TearDown() override { SetMovesLogDirectory(TestLogFolder()); }

    // The node after `move` played from `parent`, in the stack of `parent`'s search data.
    TChessboard& Child(TChessboard& parent, TMove move) {
        TChessboard& c = ChildOnNextRecord(parent);
        c.m_nPlies = uint16_t(parent.m_nPlies - 1);
        c.m_aBoard[move.to] = c.m_aBoard[move.from];
        c.m_aBoard[move.from] = 0;
        c.m_LastMove = move;
        return c;
    }
    std::string LogOf(int thread) {
        if (data->m_pMovesLog) std::fflush(data->m_pMovesLog);
        return ReadWholeFile(dir.File("MovesLogger_problem17_thread" + std::to_string(thread) + ".log"));
    }
};

TEST_F(MovesLog, FileOfProblemAndThreadStartsWithDashes) {
    EXPECT_EQ(MovesLogFileName(17, 3), dir.Path() + "/MovesLogger_problem17_thread3.log");
    SetMovesLogDirectory(".");
    EXPECT_EQ(MovesLogFileName(17, 3), "./MovesLogger_problem17_thread3.log");
    SetMovesLogDirectory(dir.Path());

    root->m_nHeuristics = SH_KEEPKINGONTHEEDGE | SH_DONTLETFIGUREUNBLOCK;
    root->m_nSubproblemKey = 7;
    TChessboard& a = Child(*root, MakeMove4(12, 28));
    LogMoveLine(a, TMove{}, true);
    std::string log = LogOf(3);
    ASSERT_EQ(log.substr(0, 53), kDashes52 + "\n");
    EXPECT_EQ(log.find("NextMultithreadingLevel"), std::string::npos);
    // White's first move of pass 1 carries the pass text with the relaxation letter.
    TChessboardId id;
    SetFromChessboard(id, a.m_aBoard);
    EXPECT_NE(log.find("\t1.e2-e4 " + ToAlphanum6(id) + " Pass "), std::string::npos) << log;
    EXPECT_NE(log.find(" Pass 1a Heur=132 HeurParams=7 SH_DONTLETKINGMOVE, SH_DONTLETFIGUREUNBLOCK(EFF),  QuickMode\n"),
              std::string::npos)
        << log;

    a.m_nRelaxStage = 2;
    LogMoveLine(a, TMove{}, true);
    EXPECT_NE(LogOf(3).find(" Pass 2\n"), std::string::npos);
}

TEST_F(MovesLog, MoveNumbersAndDeeperMoves) {
    TChessboard& a = Child(*root, MakeMove4(12, 28));
    TChessboard& b = Child(a, MakeMove4(60, 59));
    TChessboard& c = Child(b, MakeMove4(4, 5));
    LogMoveLine(b, TMove{}, true);            // p = 1: Black's reply to the first move
    LogMoveLine(c, TMove{}, true);            // p = 2: White's second move
    LogMoveLine(c, MakeMove4(59, 58), false); // one level deeper, no identifier
    std::string log = LogOf(3);
    EXPECT_NE(log.find("\n\t\t1 ... Ke8-d8 "), std::string::npos) << log;
    EXPECT_NE(log.find("\n\t\t\t2.Ke1-f1 "), std::string::npos) << log;
    EXPECT_NE(log.find("\n\t\t\t\t2 ... d8-c8\n"), std::string::npos) << log;
}

TEST_F(MovesLog, ResultLines) {
    TChessboard& a = Child(*root, MakeMove4(12, 28));
    TChessboard& b = Child(a, MakeMove4(60, 59));
    LogMoveResult(a, 1); // no file open yet: nothing, and nothing opened
    EXPECT_EQ(data->m_pMovesLog, nullptr);
    LogMoveLine(a, TMove{}, true);
    LogMoveResult(*root, 1); // the root has no result line
    LogMoveResult(a, 1);
    data->m_nDoubtfulReason = 0;
    LogMoveResult(b, -1);
    data->m_nDoubtfulReason = -5;
    LogMoveResult(a, -1);
    data->m_nDoubtfulReason = int32_t(SH_KEEPKINGONTHEEDGE);
    LogMoveResult(a, -1);
    LogMoveResult(a, -2);
    data->m_nDoubtfulReason = -7;
    LogMoveResult(a, 255); // the byte forms of the signed codes
    LogMoveResult(a, 253);
    LogMoveResult(a, 252);
    LogText(a, "Mate found (pos.in temp.reg.)");
    data->m_nQuickerMateNesting = 1; // quicker-mate searches are not logged
    LogMoveResult(a, 0);
    data->m_nQuickerMateNesting = 0;
    std::string log = LogOf(3);
    EXPECT_NE(log.find("\n\t1.mate\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\n\t\t1 ...doubtful (0 (temp.reg.))\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\n\t1.doubtful/impossible (-5)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\n\t1.doubtful (SH_KEEPKINGONTHEEDGE)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\n\t1.result error\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\n\t1.doubtful/impossible (-7)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\n\t1.position repetition\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\n\t1.end of FindForcedMate depth\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\n\tMate found (pos.in temp.reg.)\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("no mate"), std::string::npos);
    size_t mates = 0;
    for (size_t at = log.find("1.mate"); at != std::string::npos; at = log.find("1.mate", at + 1))
        ++mates;
    EXPECT_EQ(mates, 1u);
}

// The reason word as the logged position test leaves it: a doubtful
// material code reads as "impossible" too, a heuristic by its name, and a
// value that names no heuristic as "...".
TEST_F(MovesLog, DoubtfulReasonsOfThePositionTest) {
    TChessboard& a = Child(*root, MakeMove4(12, 28));
    LogMoveLine(a, TMove{}, true);
    const struct {
        int32_t reason;
        const char* line;
    } kCases[] = {
        {-11, "\n\t1.doubtful/impossible (-11)\n"},
        {-32, "\n\t1.doubtful/impossible (-32)\n"},
        {-1, "\n\t1.doubtful (-1 (temp.reg.))\n"},
        {int32_t(SH_SAVEQUEENROOK), "\n\t1.doubtful (SH_SAVEQUEEN/ROOK)\n"},
        {-33, "\n\t1.doubtful (...)\n"},
    };
    for (const auto& c : kCases) {
        data->m_nDoubtfulReason = c.reason;
        LogMoveResult(a, -1);
        const std::string log = LogOf(3);
        EXPECT_NE(log.find(c.line), std::string::npos) << c.reason << log;
    }
}

TEST_F(MovesLog, CloneWithNewOrdinalOpensItsOwnFile) {
    TChessboard& a = Child(*root, MakeMove4(12, 28));
    LogMoveLine(a, TMove{}, true);
    FILE* sourceFile = data->m_pMovesLog;
    ASSERT_NE(sourceFile, nullptr);

    TChessboard own{};
    own = *root;
    TSearchData* clone = data->Clone(&own);
    own.m_pSearchData = clone;
    EXPECT_EQ(clone->m_pMovesLog, sourceFile); // inherited
    // A scheduler worker keeps its parent's ordinal and writes into the parent's file.
    TChessboard& w = *NextStackRecord(own);
    w = a;
    w.m_pSearchData = clone;
    LogMoveLine(w, MakeMove4(60, 59), false);
    EXPECT_EQ(clone->m_pMovesLog, sourceFile);

    clone->m_shThreadNo = 4;
    LogMoveLine(w, MakeMove4(60, 59), false);
    EXPECT_NE(clone->m_pMovesLog, sourceFile);
    std::fflush(clone->m_pMovesLog);
    EXPECT_EQ(LogOf(4), kDashes52 + "\nNextMultithreadingLevel analysis...\n\t\t1 ... e8-d8\n");
    FreeSearchData(own);

    // The source's file is still open and its own.
    LogMoveLine(a, MakeMove4(60, 61), false);
    std::string log = LogOf(3);
    EXPECT_NE(log.find("\t\t1 ... e8-d8\n\t\t1 ... e8-f8\n"), std::string::npos) << log;
}

TEST(MoveTree, WritesMovesAndTheRegisterMarker) {
    TempDir dir;
    std::string path = dir.File("P5.log");
    TMoveTreeNode root(0, 0);
    WriteMoveTree(root, path); // no child: no file
    EXPECT_EQ(ReadWholeFile(path), "");
    TMoveTreeNode* e4 = root.AddChild(12, 28);
    e4->AddTemporaryRegisterMarker();
    e4->AddChild(52, 36)->AddChild(6, 21);
    WriteMoveTree(root, path);
    EXPECT_EQ(ReadWholeFile(path),
              std::string(58, '-') + "\ne2-e4\n\tFrom temporary register\n\te7-e5\n\t\tg1-f3\n");
    root.ClearChildren();
    EXPECT_TRUE(root.m_vChildren.empty());
}

} // namespace

}  // namespace services_moves_log_test
