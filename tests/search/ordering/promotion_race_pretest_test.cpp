// The promotion-race pre-test of the White-move ordering: when it runs (below
// the root, right after a capture, in a thin ending) and what it marks.
#include <gtest/gtest.h>

#include "search/ordering/promotion_race_pretest.h"
#include "support/search_fixture.h"

namespace search_ordering_promotion_race_pretest_test {

namespace {

struct Line {
    const char* fen;
    const char* white; // White's first move
    const char* black; // Black's reply; the node after it is tested
    bool marked;
};

// White has no pawn in any of these, so a test that runs always marks the node.
TEST(PromotionRacePreTest, RunsOnlyAfterACaptureInAThinEnding) {
    const Line lines[] = {
        // Six men besides the kings after Bxd2: a knight taken starts the test,
        {"4k3/ppp4p/8/8/8/8/3n4/2B3NK w - - 0 1", "c1d2", "h7h6", true},
        // a pawn taken does not,
        {"4k3/ppp4p/8/8/8/8/3p4/2B3NK w - - 0 1", "c1d2", "h7h6", false},
        // and with four men besides the kings any capture does.
        {"4k3/pp6/8/8/8/8/3p4/2B3NK w - - 0 1", "c1d2", "a7a6", true},
        // A quiet line leaves the node alone.
        {"4k3/pp6/8/8/8/8/8/2B3NK w - - 0 1", "c1d2", "a7a6", false},
        // A rook on the board with eight men or more: no test.
        {"4k3/ppp4p/8/8/8/8/3n4/2B3RK w - - 0 1", "c1d2", "h7h6", false},
    };
    for (const Line& l : lines) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(l.fen, 5);
        TChessboard& node = f.Play(f.Play(root, l.white), l.black);
        PromotionRacePreTest(node);
        EXPECT_EQ((node.m_nFlags112 & F112_LONG_PROBLEM) != 0, l.marked) << l.fen << " " << l.white;
    }
}

TEST(PromotionRacePreTest, BlackCapturingAPieceStartsTheTest) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("4k3/ppp4p/8/8/8/8/3n4/2B1N2K w - - 0 1", 5);
    TChessboard& node = f.Play(f.Play(root, "h1g1"), "d2c4");
    PromotionRacePreTest(node);
    EXPECT_EQ(node.m_nFlags112 & F112_LONG_PROBLEM, 0); // a quiet black move, nothing taken
    TChessboard& root3 = f.SetRoot("4k3/ppp4p/8/8/8/8/3n4/1B2N2K w - - 0 1", 5);
    TChessboard& node3 = f.Play(f.Play(root3, "h1g1"), "d2b1"); // Black takes the bishop
    PromotionRacePreTest(node3);
    EXPECT_NE(node3.m_nFlags112 & F112_LONG_PROBLEM, 0);
}

TEST(PromotionRacePreTest, NeverAtTheRootAndNotWhenAPawnQueensFreely) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("4k3/pp6/8/8/8/8/8/2B3NK w - - 0 1", 5);
    PromotionRacePreTest(root);
    EXPECT_EQ(root.m_nFlags112 & F112_LONG_PROBLEM, 0);
    // A white pawn on the seventh with its promotion square free and unguarded.
    TChessboard& root2 = f.SetRoot("7k/1P6/8/8/8/8/3p4/2B4K w - - 0 1", 5);
    TChessboard& node = f.Play(f.Play(root2, "c1d2"), "h8g7");
    PromotionRacePreTest(node);
    EXPECT_EQ(node.m_nFlags112 & F112_LONG_PROBLEM, 0);
}

} // namespace

}  // namespace search_ordering_promotion_race_pretest_test
