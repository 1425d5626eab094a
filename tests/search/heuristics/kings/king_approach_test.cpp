#include "search/heuristics/kings/king_approach.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_heuristics_kings_king_approach_test {

// Without a second pendulum square there is nothing to approach.
TEST(FindWhiteKingApproachSquare, NoneWithoutTheSecondPendulumSquare) {
    TSearchFixture fx;
    TChessboard& node = fx.SetRoot("kb6/p7/P2p4/3P4/8/8/8/7K w - - 0 1", 21);
    SeaSnakeRecord record;
    ClearSeaSnakeRecord(record);
    record.m_chPendulumSquare2 = uint8_t(Sq("b8"));
    record.m_chPendulumSquare1 = uint8_t(Sq("c7"));
    EXPECT_EQ(FindWhiteKingApproachSquare(node, Sq("b8"), 255, record), NO_SQUARE);
}

} // namespace search_heuristics_kings_king_approach_test
