#include "search/heuristics/branches/knight_and_key_figure_branches.h"

#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_heuristics_branches_knight_and_key_figure_branches_test {

namespace {

TBranchVerdict RunKnight(TChessboard& node) {
    bool undecided = false;
    return RunCaptureKnightBranch(node, nullptr, undecided);
}

TBranchVerdict RunKeyFigure(TChessboard& node) {
    bool undecided = false;
    return RunKeyWhiteFigureBranch(node, nullptr, undecided);
}

// The form switched on by the search set-up: a lone black knight in the
// middle, far from both kings and the edges, with White's only piece off its
// lines, is cut.
TEST(CaptureKnightBranch, FreeKnightForm) {
    const struct {
        const char* fen;
        TBranchVerdict verdict;
    } kCases[] = {
        {"6k1/1R6/8/8/3n4/8/8/K7 w - - 0 1", TBranchVerdict::Cut},
        {"6k1/3R4/8/8/3n4/8/8/K7 w - - 0 1", TBranchVerdict::HandOn},    // rook on the knight's file
        {"6k1/8/8/8/3n3R/8/8/K7 w - - 0 1", TBranchVerdict::HandOn},     // rook on the knight's rank
        {"6k1/1R6/8/8/3n4/8/p7/K7 w - - 0 1", TBranchVerdict::HandOn},   // a black pawn anywhere
        {"6k1/1R6/8/4n3/8/8/8/K7 w - - 0 1", TBranchVerdict::HandOn},    // e5: only two files from g8
        {"6k1/1R6/8/8/8/8/3n4/K7 w - - 0 1", TBranchVerdict::HandOn},    // d2: too near the edge
        {"6k1/1R6/8/8/3n4/8/2K5/8 w - - 0 1", TBranchVerdict::HandOn},   // the white king close by
        {"6k1/1R6/8/8/3n4/8/8/K1B5 w - - 0 1", TBranchVerdict::HandOn},  // two white pieces
        {"7k/1R6/8/8/3n4/8/8/K7 w - - 0 1", TBranchVerdict::HandOn},     // black king in the corner
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 9);
        node.m_pSearchData->m_nCaptureKnightState = 0;
        EXPECT_EQ(RunKnight(node), c.verdict);
    }
    // Through the test, with the bit on.
    TStandaloneBoard node;
    SetRootFromFEN(node, kCases[0].fen, 9);
    node.m_pSearchData->m_nCaptureKnightState = 0;
    node.m_nHeuristics = SH_CAPTUREKNIGHT;
    EXPECT_EQ(TestSpecialHeuristics(node, nullptr), SHTEST_DOUBTFUL);
}

// The knight that has crossed to the other half of the board since the root
// and that White cannot take is cut; one that stays in its half, or one of
// the unblock figures, is not.
TEST(CaptureKnightBranch, BoardHalfForm) {
    const struct {
        const char* to;
        bool listed;
        TBranchVerdict verdict;
    } kCases[] = {
        {"f4", false, TBranchVerdict::Cut},
        {"b4", false, TBranchVerdict::HandOn},
        {"f4", true, TBranchVerdict::HandOn},
        {"b6", false, TBranchVerdict::HandOn},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.to);
        TStandaloneBoard root;
        SetRootFromFEN(root, "7k/8/8/3n4/8/8/P7/K7 b - - 0 1", 10);
        root.m_pSearchData->m_pRootBoard = &root;
        root.m_pSearchData->m_nCaptureKnightState = 1;
        MadeMove made = PlayBlack(root, Mv("d5", c.to));
        ASSERT_EQ(made.result, 1);
        if (c.listed) made.node->m_aFigureSquares[0] = uint8_t(Sq(c.to));
        EXPECT_EQ(RunKnight(*made.node), c.verdict);
    }
    // A crossing knight next to the white king, unguarded: the king takes it.
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/8/8/8/2n5/8/5K2 b - - 0 1", 10);
    root.m_pSearchData->m_pRootBoard = &root;
    root.m_pSearchData->m_nCaptureKnightState = 1;
    MadeMove made = PlayBlack(root, Mv("c3", "e2"));
    ASSERT_EQ(made.result, 1);
    EXPECT_EQ(RunKnight(*made.node), TBranchVerdict::HandOn);
}

// Black takes the key white figure on its square: accepted only when White
// mates at once. The bishop on b2 stands behind the knight on g7.
TEST(KeyWhiteFigureBranch, KeyFigureTakenOnItsSquare) {
    const struct {
        const char* fen;
        TBranchVerdict verdict;
    } kCases[] = {
        {"1r5k/6np/8/8/8/8/1B6/5RK1 b - - 0 1", TBranchVerdict::Accept}, // Rf8 mates
        {"1r5k/6np/8/8/8/8/PB6/6K1 b - - 0 1", TBranchVerdict::Cut},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 10);
        root.m_nHeuristics = SH_KEYWHITEFIGURE;
        root.m_pSearchData->m_nKeyWhiteFigureSquare = uint8_t(Sq("b2"));
        root.m_pSearchData->m_nKeyWhiteFigureSquare2 = uint8_t(Sq("g7"));
        MadeMove made = PlayBlack(root, Mv("b8", "b2"));
        ASSERT_EQ(made.result, 1);
        EXPECT_EQ(RunKeyFigure(*made.node), c.verdict);
    }
}

// The branch follows the key figure where it went along its line, not the
// square where the set-up found it: after Bc3 Black's rook on b2 takes
// nothing, and after Ba3 Rxa3 the figure that has just left its line is lost.
TEST(KeyWhiteFigureBranch, FollowsTheFigureAlongItsLine) {
    const struct {
        const char* fen;
        const char* white[2];
        const char* black[2];
        TBranchVerdict verdict;
    } kCases[] = {
        {"1r5k/6n1/8/8/8/8/1B6/3K4 w - - 0 1", {"b2", "c3"}, {"b8", "b2"}, TBranchVerdict::HandOn},
        {"r6k/6n1/8/8/8/8/1B1Q4/3K4 w - - 0 1", {"b2", "a3"}, {"a8", "a3"}, TBranchVerdict::Cut},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 11);
        root.m_nHeuristics = SH_KEYWHITEFIGURE;
        root.m_pSearchData->m_nKeyWhiteFigureSquare = uint8_t(Sq("b2"));
        root.m_pSearchData->m_nKeyWhiteFigureSquare2 = uint8_t(Sq("g7"));
        MadeMove white = PlayWhite(root, Mv(c.white[0], c.white[1]));
        ASSERT_EQ(white.result, 1);
        MadeMove black = PlayBlack(*white.node, Mv(c.black[0], c.black[1]));
        ASSERT_EQ(black.result, 1);
        EXPECT_EQ(RunKeyFigure(*black.node), c.verdict);
    }
}

// A black man steps between the key rook on a4 and the black king on h4, the
// knight on d4 being the blocker of the set-up.
TEST(KeyWhiteFigureBranch, InterpositionOnTheKeyLine) {
    const struct {
        const char* fen;
        TBranchVerdict verdict;
    } kCases[] = {
        // Guarded twice (e5, g5), and the blocker guarded: cut.
        {"8/8/8/4p1p1/R2n3k/4b3/8/K7 b - - 0 1", TBranchVerdict::Cut},
        // Unguarded: White simply takes it.
        {"8/8/8/8/R2n3k/4b3/8/K7 b - - 0 1", TBranchVerdict::HandOn},
        // Guarded twice, but the blocker is no longer guarded by Black.
        {"8/8/5r2/6p1/R2n3k/4b3/8/K7 b - - 0 1", TBranchVerdict::HandOn},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 10);
        root.m_nHeuristics = SH_KEYWHITEFIGURE;
        root.m_pSearchData->m_nKeyWhiteFigureSquare = uint8_t(Sq("a4"));
        root.m_pSearchData->m_nKeyWhiteFigureSquare2 = uint8_t(Sq("d4"));
        root.m_pSearchData->m_bKeyFigureOnLine = 1;
        MadeMove made = PlayBlack(root, Mv("e3", "f4"));
        ASSERT_EQ(made.result, 1);
        EXPECT_EQ(RunKeyFigure(*made.node), c.verdict);
    }
}

TEST(KeyWhiteFigureBranch, SingleDefenceLines) {
    // Ra8 mates at once; king and bishop never mate, however few the
    // defences; with one ply there is no line.
    TStandaloneBoard mating;
    SetRootFromFEN(mating, "7k/8/6K1/8/8/8/8/R7 w - - 0 1", 5);
    EXPECT_TRUE(FindMateWithSingleDefences(mating, 5));
    EXPECT_TRUE(HasForcingLineWithSingleDefences(mating, 5));
    TStandaloneBoard bare;
    SetRootFromFEN(bare, "7k/8/6K1/8/8/8/8/B7 w - - 0 1", 5);
    EXPECT_FALSE(HasForcingLineWithSingleDefences(bare, 5));
    TStandaloneBoard one;
    SetRootFromFEN(one, "7k/8/6K1/8/8/8/8/R7 w - - 0 1", 1);
    EXPECT_FALSE(HasForcingLineWithSingleDefences(one, 5));
}

} // namespace

}  // namespace search_heuristics_branches_knight_and_key_figure_branches_test
