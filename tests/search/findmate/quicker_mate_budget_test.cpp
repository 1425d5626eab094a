// The largest budget of the quicker-mate searches that ask the position.
#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "search/findmate/quicker_mate_budget.h"
#include "support/search_fixture.h"

namespace search_findmate_quicker_mate_budget_test {

namespace {

struct TBudgetCase {
    const char* fen;
    uint16_t plies, rootPlies;
    uint32_t heuristics;
    uint16_t budget;
};

TEST(QuickerMateBudget, ByPliesHeuristicsAndMaterial) {
    const TBudgetCase cases[] = {
        // Short nodes: one ply less than the node, but 11 at most without heuristics.
        {"k7/8/8/8/8/8/7R/3K4 w - - 0 1", 9, 9, 0, 8},
        {"k7/8/8/8/8/8/7R/3K4 w - - 0 1", 15, 15, 0, 11},
        // One ply: nothing, unless one-colour play or the sweeping rook raises it.
        {"k7/8/8/8/8/8/7R/3K4 w - - 0 1", 1, 3, 0, 0},
        {"k7/8/8/8/8/8/7R/3K4 w - - 0 1", 1, 3, SH_ZUGZWANG, 0},
        {"k7/8/8/8/8/8/7R/3K4 w - - 0 1", 1, 3, SH_ONECOLORPLAYPOSSIBLE, 1},
        {"k7/8/8/8/8/8/7R/3K4 w - - 0 1", 1, 3, SH_SWEEPINGWHITEROOK, 1},
        // An edge heuristic keeps 13.
        {"k7/8/8/8/8/8/7R/3K4 w - - 0 1", 21, 31, SH_KEEPKINGONTHEEDGE, 13},
        // Any heuristic near the root keeps 13, and without edge heuristics a
        // queen takes two off when the node is not much longer.
        {"k7/8/8/8/8/8/7Q/3K4 w - - 0 1", 17, 19, SH_AREKINGSNEAR, 11},
        {"k7/8/8/8/8/8/7Q/3K4 w - - 0 1", 19, 19, SH_AREKINGSNEAR, 13},
        // Far from the root a lone queen needs the kings close.
        {"k7/8/8/8/8/8/7Q/3K4 w - - 0 1", 21, 31, SH_AREKINGSNEAR, 11},
        {"k7/8/2K5/8/8/8/7Q/8 w - - 0 1", 21, 31, SH_AREKINGSNEAR, 13},
        // Two queens and a third officer: 11.
        {"k7/8/8/8/8/8/5Q1Q/3K3R w - - 0 1", 21, 31, SH_KEEPKINGONTHEEDGE, 11},
        // One-colour play halves the budget.
        {"k7/8/8/8/8/8/7R/3K4 w - - 0 1", 21, 31, SH_ONECOLORPLAYPOSSIBLE | SH_KEEPKINGONTHEEDGE, 7},
        // The zugzwang heuristic alone caps at 11.
        {"k7/8/8/8/8/8/7R/3K4 w - - 0 1", 21, 21, SH_ZUGZWANG, 11},
        {"k7/8/8/8/8/8/7R/3K4 w - - 0 1", 21, 21, SH_ZUGZWANG | SH_KEEPKINGONTHEEDGE, 13},
        // Three queens among few men: 9.
        {"k7/8/8/8/8/8/3Q1Q1Q/3K4 w - - 0 1", 21, 21, SH_KEEPKINGONTHEEDGE, 9},
        // Among sixteen men or more they keep the 11 of three officers.
        {"k7/pp6/p7/8/8/8/PPPPPPPP/3KQQQ1 w - - 0 1", 21, 21, SH_KEEPKINGONTHEEDGE, 11},
    };
    for (const TBudgetCase& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, c.rootPlies, 1, c.heuristics);
        root.m_nPlies = c.plies;
        root.m_nFlags114 &= uint16_t(~0x204);
        root.m_nFlags112 &= uint16_t(~0xA0);
        const TQuickerMateBudget b = GetQuickerMateBudget(root);
        EXPECT_FALSE(b.giveUp) << c.fen << " " << c.plies;
        EXPECT_EQ(b.plies, c.budget) << c.fen << " plies " << c.plies << " heuristics " << c.heuristics;
    }
}

TEST(QuickerMateBudget, FlagsOfTheNodeCapTheBudget) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/8/8/8/8/7R/3K4 w - - 0 1", 21, 1, SH_KEEPKINGONTHEEDGE);
    root.m_nFlags114 &= uint16_t(~0x204);
    root.m_nFlags112 &= uint16_t(~0xA0);
    EXPECT_EQ(GetQuickerMateBudget(root).plies, 13);
    root.m_nFlags112 |= 0x20; // split from 11 plies
    EXPECT_EQ(GetQuickerMateBudget(root).plies, 11);
    root.m_nFlags112 &= uint16_t(~0x20);
    root.m_nFlags114 |= 0x200;
    EXPECT_EQ(GetQuickerMateBudget(root).plies, 11);
    root.m_nFlags114 = uint16_t((root.m_nFlags114 & ~0x200) | 0x4); // a new board: the solve's cap
    f.data->m_nQuickerMateCap = 5;
    EXPECT_EQ(GetQuickerMateBudget(root).plies, 5);
}

TEST(QuickerMateBudget, QueenPromotionWithAPawnLeftOnTheSeventhAddsTwoPlies) {
    // 1.c8=Q+ Kh7: a lone new queen and the a-pawn still on the seventh; even
    // a one-ply node gets two plies.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/P1P5/8/8/8/8/8/K7 w - - 0 1", 3, 1, 0);
    TChessboard& node = f.Play(f.Play(root, "c7c8q"), "h8h7");
    node.m_nFlags114 &= uint16_t(~0x204);
    node.m_nFlags112 &= uint16_t(~0xA0);
    ASSERT_EQ(node.m_nPlies, 1);
    EXPECT_EQ(GetQuickerMateBudget(node).plies, 2);
    // Without the promotion just played the one-ply node has nothing.
    TSearchFixture g;
    TChessboard& quiet = g.Play(g.Play(g.SetRoot("7k/P1P5/8/8/8/8/8/K7 w - - 0 1", 3, 1, 0), "a1b1"), "h8g8");
    quiet.m_nFlags114 &= uint16_t(~0x204);
    quiet.m_nFlags112 &= uint16_t(~0xA0);
    EXPECT_EQ(GetQuickerMateBudget(quiet).plies, 0);
}

TEST(QuickerMateBudget, CaptureOfTheBlackQueenExtendsTheBudget) {
    // 1.Qxd5: White's queen and rook against the bare king, edge heuristics.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k6r/p7/8/3q4/8/8/3Q3R/3K4 w - - 0 1", 27, 1, SH_KEEPKINGONTHEEDGE);
    TChessboard& afterCapture = f.Play(root, "d2d5");
    TChessboard& node = f.Play(afterCapture, "a8b8");
    node.m_nFlags114 &= uint16_t(~0x204);
    node.m_nFlags112 &= uint16_t(~0xA0);
    ASSERT_EQ(node.m_nPlies, 25);
    // 13 + 6 = 19 <= 25 plies when 25 + 1 >= 2 x 13.
    EXPECT_EQ(GetQuickerMateBudget(node).plies, 19);
    // With three plies left the six more come back down to the two of the rule.
    node.m_nPlies = 3;
    EXPECT_EQ(GetQuickerMateBudget(node).plies, 2);
    node.m_nPlies = 25;
    // Without the capture the ordinary budget holds.
    TSearchFixture g;
    TChessboard& root2 = g.SetRoot("k6r/p7/8/3q4/8/8/3Q3R/3K4 w - - 0 1", 27, 1, SH_KEEPKINGONTHEEDGE);
    TChessboard& quiet = g.Play(g.Play(root2, "h2h3"), "a8b8");
    quiet.m_nFlags114 &= uint16_t(~0x204);
    quiet.m_nFlags112 &= uint16_t(~0xA0);
    EXPECT_EQ(GetQuickerMateBudget(quiet).plies, 13);
}

// The shortcut of the search's common case answers only where the whole rule
// gives 0, and leaves every node whose budget the rule raises to the rule: a
// shortcut that dropped one of its conditions would claim the raised cases.
TEST(QuickerMateBudget, OnePlyShortcutAgreesWithTheRule) {
    struct TCase {
        const char* first; // White's move before Black's reply (h8h7)
        uint32_t heuristics;
        bool zero;
    };
    const TCase cases[] = {
        {"a1b1", 0, true},
        {"a1b1", SH_KEEPKINGONTHEEDGE | SH_AREKINGSNEAR, true},
        {"a1b1", SH_ZUGZWANG, false},
        {"a1b1", SH_ONECOLORPLAYPOSSIBLE, false},
        {"a1b1", SH_SWEEPINGWHITEROOK, false},
        {"c7c8q", 0, false}, // a queen promotion just played
        {"c7c8r", 0, true},
    };
    for (const TCase& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("7k/P1P5/8/8/8/8/8/K7 w - - 0 1", 3, 1, c.heuristics);
        TChessboard& node = f.Play(f.Play(root, c.first), "h8h7");
        node.m_nFlags114 &= uint16_t(~0x204);
        node.m_nFlags112 &= uint16_t(~0xA0);
        ASSERT_EQ(node.m_nPlies, 1);
        EXPECT_EQ(IsOnePlyBudgetZero(node), c.zero) << c.first << " heuristics " << c.heuristics;
        if (c.zero) EXPECT_EQ(GetQuickerMateBudget(node).plies, 0) << c.first;
        // With more plies left the shortcut never answers.
        node.m_nPlies = 3;
        EXPECT_FALSE(IsOnePlyBudgetZero(node)) << c.first;
    }
    // The promotion case is one the rule raises.
    TSearchFixture g;
    TChessboard& promoted = g.Play(g.Play(g.SetRoot("7k/P1P5/8/8/8/8/8/K7 w - - 0 1", 3, 1, 0), "c7c8q"), "h8h7");
    promoted.m_nFlags114 &= uint16_t(~0x204);
    promoted.m_nFlags112 &= uint16_t(~0xA0);
    EXPECT_GT(GetQuickerMateBudget(promoted).plies, 0);
}

} // namespace

}  // namespace search_findmate_quicker_mate_budget_test
