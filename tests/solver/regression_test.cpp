#include <gtest/gtest.h>

#include "chess/board/board.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "problems/problem.h"
#include "solver/regression.h"
#include "support/board_builder.h"
#include "support/problem_test_helpers.h"
#include "support/temp_dir.h"

namespace solver_regression_test {

namespace {

const TMove A1A8 = MakeMove4(0, 56);
const TMove B1B8 = MakeMove4(1, 57);

TMoveList List(std::initializer_list<TMove> moves) {
    TMoveList list;
    for (const TMove& m : moves) list.push_back(m);
    return list;
}

// Problem 7, solved for one solution on one thread.
struct ResultLines : ::testing::Test {
    ThreadSettingsScope threads{1, 1};
    TChessProblem problem;
    void SetUp() override {
        problem.m_nId = 7;
        problem.m_nSolveMode = 1;
        PlacePieces(*problem.m_pBoard, "Ka2 Qa1 Rb1 kh8 pg7");
    }
    std::string Line(const TMoveList& found, long long ms = 5) {
        TResultLineInput in;
        in.m_pKeys = &found;
        in.m_nMilliseconds = ms;
        return ComposeResultLine(problem, in);
    }
    void Answer(std::initializer_list<TMove> moves) {
        problem.m_vAnswer = List(moves);
        problem.m_nOptions |= OPT_ANSWER;
    }
};

TEST_F(ResultLines, FoundAnswerPasses) {
    Answer({A1A8});
    EXPECT_EQ(Line(List({A1A8}), 12), "[SnglSolution, 1thrd(s)] Test #7 M0 ok (12 msec).\n");
}

TEST_F(ResultLines, WrongKeyFailsWithBothLists) {
    Answer({A1A8});
    const std::string line = Line(List({B1B8}));
    EXPECT_EQ(line, "[SnglSolution, 1thrd(s)] Test #7 M0 failed:\n\tfound:\n\n1. b1-b8\n\tshould be:\n\n1. a1-a8\n");
    EXPECT_TRUE(IsFailedResultLine(line));
    EXPECT_FALSE(IsFailedResultLine(Line(List({A1A8}))));
}

TEST_F(ResultLines, AnswersCompareAsSets) {
    Answer({A1A8, B1B8});
    EXPECT_NE(Line(List({B1B8, A1A8})).find(" ok ("), std::string::npos) << "order does not matter";
    EXPECT_NE(Line(List({A1A8})).find(" failed:"), std::string::npos) << "one of two is not enough";
    EXPECT_NE(Line(List({A1A8, A1A8})).find(" failed:"), std::string::npos) << "a duplicate hides no missing key";
    Answer({A1A8});
    EXPECT_NE(Line(List({A1A8, A1A8})).find(" ok ("), std::string::npos);
    // The promotion kind counts, the marks of the third byte do not.
    Answer({MakeMove4(52, 60, PROMO_QUEEN)});
    EXPECT_NE(Line(List({MakeMove4(52, 60, PROMO_QUEEN | MOVE_MARK_80)})).find(" ok ("), std::string::npos);
    EXPECT_NE(Line(List({MakeMove4(52, 60, PROMO_ROOK)})).find(" failed:"), std::string::npos);
}

TEST_F(ResultLines, EmptyListsPrintOneNewLine) {
    Answer({A1A8});
    EXPECT_EQ(Line(TMoveList{}), "[SnglSolution, 1thrd(s)] Test #7 M0 failed:\n\tfound:\n\n\tshould be:\n\n1. a1-a8\n");
}

TEST_F(ResultLines, WithoutAnswerOrMainVariantTheMovesAreListed) {
    EXPECT_EQ(Line(TMoveList{}, 3), "[SnglSolution, 1thrd(s)] Prob.#7 M0 No solution (3 msec).\n");
    problem.m_nSolveMode = 6;
    problem.m_nBoardThreads = 12;
    EXPECT_EQ(Line(List({A1A8, B1B8}), 3), "[AllSolutions,12thrd(s)] Prob.#7 M0 Qa1-a8, Rb1-b8 (3 msec).\n");
    problem.m_nBoardThreads = 1; // the root object was built for one thread
    // A pawn taking sideways is written as a capture (en passant included).
    PlacePieces(*problem.m_pBoard, "Ka1 pe5 Pd5 kh8");
    EXPECT_NE(Line(List({MakeMove4(35, 44)})).find("d5:e6"), std::string::npos);
}

TEST_F(ResultLines, MainVariantDecidesWithoutAnswer) {
    TResultLineInput in;
    TMoveList found = List({A1A8});
    in.m_pKeys = &found;
    in.m_bHasMainVariant = true;
    in.m_pMainVariantFirst = &A1A8;
    in.m_nMirror = 1;
    EXPECT_EQ(ComposeResultLine(problem, in), "[SnglSolution, 1thrd(s)] Test #7 M1 ok (0 msec).\n");
    TMoveList two = List({A1A8, B1B8});
    in.m_pKeys = &two;
    EXPECT_EQ(ComposeResultLine(problem, in),
              "[SnglSolution, 1thrd(s)] Test #7 M1 failed:\n\tfound:\n\n1. a1-a8\n2. b1-b8\n\tshould be:\n\n");
    in.m_pMainVariantFirst = nullptr; // an empty main variant passes anything
    EXPECT_NE(ComposeResultLine(problem, in).find(" ok ("), std::string::npos);
}

TEST_F(ResultLines, ExpectedOrderOfWhiteMoves) {
    problem.m_vExpectedSortWhiteMoves = List({A1A8, B1B8, MakeMove4(9 + 64, 17 + 64)});
    problem.m_nOptions |= OPT_EXPECTEDSORTWHITEMOVES | OPT_ANSWER;
    problem.m_vAnswer = List({A1A8});
    EXPECT_EQ(Line(List({A1A8})),
              "[SnglSolution, 1thrd(s)] Test #7 M0 failed: ExpectedSortWhiteMoves failed: move 3\n");
    EXPECT_EQ(problem.m_vExpectedSortWhiteMoves[2].from, 9) << "the mark is removed";
    EXPECT_EQ(Line(List({A1A8})), "[SnglSolution, 1thrd(s)] Test #7 M0 ok (5 msec).\n");
    problem.m_nOptions |= OPT_EXPECTEDSORTWHITEMOVESONLY;
    EXPECT_EQ(Line(List({B1B8})), "[SnglSolution, 1thrd(s)] Test #7 M0 ok (5 msec) - ExpectedSortWhiteMovesOnly.\n");
}

// A solve cut short never reads as an answer: not as "ok" with the keys found
// so far, not as "No solution", not as a complete list.
TEST_F(ResultLines, CutShortSolveSaysSo) {
    auto cut = [&](const TMoveList& found, TSolveCut why) {
        TResultLineInput in;
        in.m_pKeys = &found;
        in.m_nMilliseconds = 2001;
        in.m_nCut = why;
        return ComposeResultLine(problem, in);
    };
    EXPECT_EQ(cut(TMoveList{}, TSolveCut::TimeLimit),
              "[SnglSolution, 1thrd(s)] Prob.#7 M0 time limit hit (2001 msec), key moves found so far: none.\n");
    EXPECT_EQ(cut(List({A1A8}), TSolveCut::Stopped),
              "[SnglSolution, 1thrd(s)] Prob.#7 M0 stopped (2001 msec), key moves found so far: Qa1-a8.\n");
    // With an answer, even the keys found so far being the whole answer do not pass.
    Answer({A1A8});
    const std::string line = cut(List({A1A8}), TSolveCut::TimeLimit);
    EXPECT_EQ(line, "[SnglSolution, 1thrd(s)] Test #7 M0 time limit hit (2001 msec), key moves found so far: Qa1-a8.\n");
    EXPECT_TRUE(IsCutShortResultLine(line));
    EXPECT_FALSE(IsFailedResultLine(line));
    EXPECT_FALSE(IsCutShortResultLine(Line(List({A1A8}))));
    // A wrong order of White's first moves is a failure whatever stopped the solve.
    problem.m_vExpectedSortWhiteMoves = List({MakeMove4(0 + 64, 56 + 64)});
    problem.m_nOptions |= OPT_EXPECTEDSORTWHITEMOVES;
    EXPECT_TRUE(IsFailedResultLine(cut(List({A1A8}), TSolveCut::Stopped)));
}

TEST_F(ResultLines, LongKeyListsFitTheLine) {
    TMoveList many;
    for (int i = 0; i < 200; ++i) many.push_back(MakeMove4(i % 64, (i + 9) % 64));
    Answer({A1A8});
    const std::string line = Line(many);
    EXPECT_NE(line.find("\n200. "), std::string::npos);
    EXPECT_GT(line.size(), 1024u);
}

struct RegressionLog : ::testing::Test {
    TempDir dir;
    void SetUp() override { SetRegressionLogDirectory(dir.Path()); }
    void TearDown() override { SetRegressionLogDirectory(""); }
};

TEST_F(RegressionLog, AppendsTextUnchangedAndRotates) {
    WriteRegressionTestLog(nullptr, "100% done %s %d\n");
    WriteRegressionTestLog(nullptr, "second\n");
    EXPECT_EQ(ReadWholeFile(RegressionLogPath()), "100% done %s %d\nsecond\n");
    EXPECT_TRUE(RotateRegressionTestLog());
    EXPECT_FALSE(platform::FileExists(RegressionLogPath()));
    EXPECT_EQ(ReadWholeFile(RegressionLogBackupPath()), "100% done %s %d\nsecond\n");
    WriteRegressionTestLog(nullptr, "new\n");
    EXPECT_EQ(ReadWholeFile(RegressionLogPath()), "new\n");
}

// A run that starts while another run holds the log (here the test's own
// shared lock, as another process would hold it) appends to the log in place
// of rotating it; once alone, a run rotates again. An empty log keeps the backup.
TEST_F(RegressionLog, ARunBesideAnotherAppendsInPlaceOfRotating) {
    WriteWholeFile(RegressionLogPath(), "earlier\n");
    WriteWholeFile(RegressionLogBackupPath(), "older\n");
    platform::FileLock other;
    ASSERT_TRUE(other.Lock(RegressionRunLockPath(), false, false));
    EXPECT_TRUE(RotateRegressionTestLog());
    WriteRegressionTestLog(nullptr, "beside\n");
    EXPECT_EQ(ReadWholeFile(RegressionLogPath()), "earlier\nbeside\n");
    EXPECT_EQ(ReadWholeFile(RegressionLogBackupPath()), "older\n");
    other.Unlock();
    // This process's own run still holds the log: the other process is refused now.
    EXPECT_FALSE(other.Lock(RegressionRunLockPath(), true, false));
    ReleaseRegressionTestLog();
    EXPECT_TRUE(other.Lock(RegressionRunLockPath(), true, false));
    other.Unlock();
    EXPECT_TRUE(RotateRegressionTestLog());
    EXPECT_EQ(ReadWholeFile(RegressionLogBackupPath()), "earlier\nbeside\n");
    EXPECT_FALSE(platform::FileExists(RegressionLogPath()));
    WriteWholeFile(RegressionLogPath(), "");
    EXPECT_TRUE(RotateRegressionTestLog());
    EXPECT_EQ(ReadWholeFile(RegressionLogBackupPath()), "earlier\nbeside\n");
    ReleaseRegressionTestLog();
}

TEST_F(RegressionLog, OpenFailureIsReportedOnce) {
    SetRegressionLogDirectory(dir.File("missing-folder"));
    ::testing::internal::CaptureStderr();
    WriteRegressionTestLog(nullptr, "lost\n");
    WriteRegressionTestLog(nullptr, "lost too\n");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("RegressionTest.log"), std::string::npos);
    EXPECT_EQ(err.find("RegressionTest.log"), err.rfind("RegressionTest.log")) << err;
}

} // namespace

}  // namespace solver_regression_test
