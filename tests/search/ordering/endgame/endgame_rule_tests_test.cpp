#include "search/ordering/endgame/endgame_rule_tests.h"

#include <gtest/gtest.h>

#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_ordering_endgame_endgame_rule_tests_test {

TEST(WalkDifference, MissingWalksCountAsFarthest) {
    EXPECT_EQ(WalkDifference(255, 255), 0);
    EXPECT_EQ(WalkDifference(255, 4), 6);
    EXPECT_EQ(WalkDifference(4, 255), -6);
    EXPECT_EQ(WalkDifference(3, 7), -4);
}

TEST(SquareCodes, KingDistanceWeighsSixteenManhattanOne) {
    SquareList23 list{};
    EXPECT_EQ(NearestSquareCode(0, 0, list), 127);
    EXPECT_EQ(FarthestSquareCode(0, 0, list), -1);
    list.Add(2 * 8 + 1); // b3 from a1: king distance 2, Manhattan 3
    list.Add(7 * 8 + 7); // h8: 7 and 14
    EXPECT_EQ(NearestSquareCode(0, 0, list), 2 * 16 + 3);
    EXPECT_EQ(FarthestSquareCode(0, 0, list), 7 * 16 + 14);
    SquareList64 wide{};
    wide.Add(0);
    EXPECT_EQ(NearestSquareCode(0, 0, wide), 0);
}

TEST(IsForcedShortMate, EveryReplyMatedWithinTheDepth) {
    // Set up by White's last move, as the pass sees its children.
    struct Case {
        const char* fen;
        const char* move;
        int depth;
        bool expected;
    } cases[] = {
        // Qg7 is mate already.
        {"7k/2Q5/6K1/8/8/8/8/8 w - - 0 1", "c7g7", 1, true},
        // After Qf6+ the only move ...Kg8 is met by Qd8 mate.
        {"7k/8/6K1/8/8/8/8/5Q2 w - - 0 1", "f1f6", 1, true},
        // Qf7 stalemates: no mate.
        {"7k/8/6K1/8/8/8/8/5Q2 w - - 0 1", "f1f7", 1, false},
        // A pawn move gives the king air: Ra8+ Kh7.
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "g1f1", 1, false},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& child = f.Play(f.SetRoot(c.fen, 9), c.move);
        EXPECT_EQ(IsForcedShortMate(child, c.depth, 2, 0), c.expected) << c.fen << " " << c.move;
    }
}

}  // namespace search_ordering_endgame_endgame_rule_tests_test
