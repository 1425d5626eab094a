#include "search/seasnake/generator/king_route_stage.h"

#include <gtest/gtest.h>

#include "chess/board/position_cache.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_seasnake_generator_king_route_stage_test {

// A route e1 - e2 - e3 (the target): the next step, the push licence on the
// target and the shortcut on a triangle square of the record.
TEST(FindRouteNextSquare, NextStepTriangleAndTarget) {
    TPositionCacheEntry entry;
    InitPositionCacheEntry(entry);
    entry.m_aRouteLength[Sq("e1")] = 3;
    entry.m_aNextStep[Sq("e1")] = uint8_t(Sq("e2"));
    entry.m_aRouteLength[Sq("e2")] = 2;
    entry.m_aNextStep[Sq("e2")] = uint8_t(Sq("e3"));
    entry.m_aSquareMap[Sq("e2")] = 2;
    entry.m_aRouteLength[Sq("e3")] = 1;
    struct Case {
        const char* fen;
        int next, push, shortcut;
    } cases[] = {
        {"k7/8/8/8/8/8/8/4K3 w - - 0 1", Sq("e2"), 0, 0},
        {"k7/8/8/8/8/8/4K3/8 w - - 0 1", Sq("e3"), 0, 1}, // a triangle square
        {"k7/8/8/8/8/4K3/8/8 w - - 0 1", entry.m_aNextStep[Sq("e3")], 1, 0}, // on the target
        {"k7/8/8/8/8/8/8/3K4 w - - 0 1", NO_SQUARE, 0, 0}, // off the route
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TSearchFixture fx;
        TChessboard& node = fx.SetRoot(c.fen, 21);
        uint8_t push = 9, next = 9;
        EXPECT_EQ(FindRouteNextSquare(node, &entry, NO_SQUARE, push, next), c.shortcut);
        EXPECT_EQ(push, c.push);
        EXPECT_EQ(next, c.next);
    }
    TSearchFixture fx;
    uint8_t push = 9, next = 9;
    EXPECT_EQ(FindRouteNextSquare(fx.SetRoot("k7/8/8/8/8/8/8/4K3 w - - 0 1", 21), nullptr, NO_SQUARE, push, next), 0);
    EXPECT_EQ(next, NO_SQUARE);
}

}  // namespace search_seasnake_generator_king_route_stage_test
