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

}  // namespace search_ordering_endgame_endgame_rule_tests_test
