// Membership of a move in a move-list record and in a vector of moves.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "chess/predicates/cut_rule_predicates.h"
#include "support/board_builder.h"

namespace {

TEST(MoveLists, MembershipIgnoresMarksAndScore) {
    // A record in the form of a solve slot: count in byte 1, moves from byte 4.
    uint8_t record[4 + 3 * 4] = {0, 3, 1, 0};
    const TMove moves[3] = {MakeMove4(Sq("e2"), Sq("e4")),
                            MakeMove4(Sq("a7"), Sq("a8"), PROMO_QUEEN | 0x20, 9),
                            MakeMove4(Sq("g1"), Sq("f3"), 0, 100)};
    std::memcpy(record + 4, moves, sizeof moves);
    EXPECT_TRUE(MoveListContains(record, MakeMove4(Sq("a7"), Sq("a8"), PROMO_QUEEN)));
    EXPECT_FALSE(MoveListContains(record, MakeMove4(Sq("a7"), Sq("a8"), PROMO_ROOK)));
    EXPECT_TRUE(MoveListContains(record, MakeMove4(Sq("g1"), Sq("f3"))));
    EXPECT_FALSE(MoveListContains(record, MakeMove4(Sq("e2"), Sq("e3"))));
    record[1] = 0;
    EXPECT_FALSE(MoveListContains(record, MakeMove4(Sq("e2"), Sq("e4"))));
    EXPECT_FALSE(MoveListContains(nullptr, MakeMove4(Sq("e2"), Sq("e4"))));

    const std::vector<TMove> vector(moves, moves + 3);
    EXPECT_TRUE(MoveVectorContains(vector, Sq("a7"), Sq("a8"), PROMO_QUEEN));
    EXPECT_TRUE(MoveVectorContains(vector, Sq("a7"), Sq("a8"), PROMO_QUEEN | 0x80));
    EXPECT_FALSE(MoveVectorContains(vector, Sq("a7"), Sq("a8"), 0));
    EXPECT_FALSE(MoveVectorContains({}, Sq("e2"), Sq("e4"), 0));
}

} // namespace
