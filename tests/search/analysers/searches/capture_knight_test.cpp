// The capture-knight pre-search: its attacker and defender levels and the
// gate of the root run.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/heuristic_bits.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "search/analysers/searches/capture_knight.h"
#include "services/moves_log.h"
#include "services/options.h"
#include "support/log_folder.h"
#include "support/search_fixture.h"
#include "support/temp_dir.h"

namespace search_analysers_searches_capture_knight_test {

namespace {

TEST(CaptureKnightAttackerLevel, OnePlyTakesTheKnightOnlyWhereItEndsTheLine) {
    struct Case {
        const char* fen;
        int8_t expected;
        const char* move;
    } const cases[] = {
        // The rook takes the knight and the black king has no square left
        // (the d2 pawn keeps the rook from mating on the h-file).
        {"3r3k/5K2/6P1/8/8/2n5/2RP4/8 w - - 0 1", 1, "c2c3"},
        // The b4 pawn takes back.
        {"3r3k/5K2/6P1/8/1p6/2n5/2RP4/8 w - - 0 1", 0, nullptr},
        // Without the g6 pawn the king keeps h7.
        {"3r3k/5K2/8/8/8/2n5/2RP4/8 w - - 0 1", 0, nullptr},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 11);
        const TChessboard before = root;
        TMove out{0, 0, 0, 0};
        EXPECT_EQ(CaptureKnightAttackerLevel(&root, 1, &out, 0, nullptr), c.expected) << c.fen;
        if (c.move) {
            EXPECT_EQ(TSearchFixture::MoveText(out), c.move) << c.fen;
        }
        EXPECT_EQ(std::memcmp(&before, &root, sizeof(TChessboard)), 0) << c.fen;
    }
}

TEST(CaptureKnightAttackerLevel, TheLineGoesIntoTheTree) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("3r3k/5K2/6P1/8/8/2n5/2RP4/8 w - - 0 1", 11);
    TMoveTreeNode tree(0, 0);
    TMove out{};
    ASSERT_EQ(CaptureKnightAttackerLevel(&root, 1, &out, 0, &tree), 1);
    ASSERT_EQ(tree.m_vChildren.size(), 1u);
    EXPECT_EQ(tree.m_vChildren[0]->m_Move.from, out.from);
    EXPECT_EQ(tree.m_vChildren[0]->m_Move.to, out.to);
}

TEST(CaptureKnightDefenderLevel, MateAndStalemateWithoutReplies) {
    TSearchFixture f;
    // Stalemate: no reply and no check.
    TChessboard& stalemate = f.SetRoot("k7/8/1Q6/8/8/8/8/7K b - - 0 1", 10);
    stalemate.m_nPlies = 10; // Black to move
    stalemate.m_chBlackCheck = -1;
    EXPECT_FALSE(CaptureKnightDefenderLevel(&stalemate, 3, 0, nullptr));
    TSearchFixture g;
    TChessboard& mated = g.SetRoot("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 10);
    mated.m_nPlies = 10;
    mated.m_chBlackCheck = int8_t(49); // the queen on b7 gives check
    EXPECT_TRUE(CaptureKnightDefenderLevel(&mated, 3, 0, nullptr));
}

TEST(RunCaptureKnightPreSearch, RunsOnlyWhenEveryConditionHolds) {
    struct Case {
        const char* fen;
        uint32_t heuristics;
    } const cases[] = {
        {"3r3k/5K2/8/8/8/2n5/8/2R5 w - - 0 1", 0},                                  // heuristic off
        {"7k/5K2/8/8/8/8/8/2R5 w - - 0 1", SH_CAPTUREKNIGHT},                       // no black knight
        {"7k/5K2/8/8/1p6/2n5/8/2R5 w - - 0 1", SH_CAPTUREKNIGHT},                   // a black pawn
        {"7k/5K2/8/8/8/2n5/8/2RR4 w - - 0 1", SH_CAPTUREKNIGHT},                    // two white officers
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 11, 2, c.heuristics);
        const TChessboard before = root;
        TMove out{1, 2, 3, 4};
        EXPECT_EQ(RunCaptureKnightPreSearch(root, out), 0) << c.fen;
        EXPECT_EQ(out.from, 1) << c.fen;
        EXPECT_EQ(std::memcmp(&before, &root, sizeof(TChessboard)), 0) << c.fen;
    }
    // The gate closed.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/5K2/6P1/8/8/2n5/8/2R5 w - - 0 1", 11, 2, SH_CAPTUREKNIGHT);
    f.data->m_bCaptureKnightGate = 1;
    TMove out{};
    EXPECT_EQ(RunCaptureKnightPreSearch(root, out), 0);
}

TEST(RunCaptureKnightPreSearch, FindsTheWinAndClosesItsPass) {
    TSearchFixture f;
    // After 1.Rxc3 (the pawn keeps the rook off the h-file) the black king has h7 alone (g8 and g7 are held by the
    // white king), and 2.Rh3 mates.
    TChessboard& root = f.SetRoot("7k/5K2/8/8/8/2n5/2RP4/8 w - - 0 1", 11, 2, SH_CAPTUREKNIGHT);
    root.m_nSubproblemKey = GetSubproblemKey(root);
    const uint32_t key = root.m_nSubproblemKey;
    TMove out{};
    const int8_t r = RunCaptureKnightPreSearch(root, out);
    EXPECT_EQ(f.data->m_nCaptureKnightState, 0);
    EXPECT_EQ(f.data->m_nCaptureKnightDepth, 0);
    EXPECT_EQ(root.m_nSubproblemKey, key);
    EXPECT_EQ(r, 1);
    if (r == 1) {
        EXPECT_EQ(TSearchFixture::MoveText(out), "c2c3");
    }
}

// With the moves log on, the line the pre-search found goes to the problem's
// tree file "P<id>.log" in the moves-log folder; with the log off no file is made.
TEST(RunCaptureKnightPreSearch, WritesTheLineToTheProblemsTreeFileWithTheMovesLogOn) {
    for (const bool log : {true, false}) {
        SCOPED_TRACE(log ? "log on" : "log off");
        TempDir dir;
        SetMovesLogDirectory(dir.Path());
        const uint8_t savedLog = LogMoves.exchange(log ? 1 : 0);
        TSearchFixture f;
        f.problem.m_nId = 23;
        TChessboard& root = f.SetRoot("7k/5K2/8/8/8/2n5/2RP4/8 w - - 0 1", 11, 2, SH_CAPTUREKNIGHT);
        root.m_nSubproblemKey = GetSubproblemKey(root);
        TMove out{};
        const int8_t r = RunCaptureKnightPreSearch(root, out);
        LogMoves.store(savedLog);
        const std::string name = MoveTreeFileName(23);
        SetMovesLogDirectory(TestLogFolder());
        ASSERT_EQ(r, 1);
        if (!log) {
            EXPECT_EQ(dir.Listing(), "");
            continue;
        }
        EXPECT_EQ(name, dir.File("P23.log"));
        const std::string text = ReadWholeFile(dir.File("P23.log"));
        // The capture that ends the line is its one move: the mate after it is proven apart.
        EXPECT_EQ(text, std::string(58, '-') + "\nc2-c3\n");
    }
}

} // namespace

}  // namespace search_analysers_searches_capture_knight_test
