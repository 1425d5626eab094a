#include <gtest/gtest.h>

#include <vector>

#include "chess/queries/square_geometry.h"
#include "support/board_builder.h"

namespace chess_queries_square_geometry_test {

namespace {

std::vector<int> Common(const char* a, const char* z) {
    SquareList23 list;
    list.m_nCount = 17;
    ListCommonNeighbourSquares(Sq(a), Sq(z), list);
    return std::vector<int>(list.m_aSquares, list.m_aSquares + list.m_nCount);
}

TEST(SquareGeometry, Between) {
    EXPECT_TRUE(IsSquareBetween(Sq("d4"), Sq("a1"), Sq("h8")));
    EXPECT_TRUE(IsSquareBetween(Sq("e2"), Sq("e1"), Sq("e8")));
    EXPECT_TRUE(IsSquareBetween(Sq("c5"), Sq("a5"), Sq("h5")));
    EXPECT_TRUE(IsSquareBetween(Sq("c6"), Sq("e4"), Sq("b7")));
    EXPECT_FALSE(IsSquareBetween(Sq("a1"), Sq("a1"), Sq("h8")));
    EXPECT_FALSE(IsSquareBetween(Sq("h8"), Sq("a1"), Sq("h8")));
    EXPECT_FALSE(IsSquareBetween(Sq("d5"), Sq("a1"), Sq("h8")));
    EXPECT_TRUE(IsSquareBetween(Sq("d2"), Sq("c3"), Sq("e1")));
    EXPECT_FALSE(IsSquareBetween(Sq("b4"), Sq("c3"), Sq("e1"))); // on the line, beyond an end
    EXPECT_FALSE(IsSquareBetween(Sq("e3"), Sq("e1"), Sq("e2"))); // adjacent ends
    EXPECT_FALSE(IsSquareBetween(Sq("b3"), Sq("a1"), Sq("c2"))); // no common line
    for (int s = 0; s < 64; ++s)
        EXPECT_FALSE(IsSquareBetween(s, Sq("d4"), Sq("e5")));
}

TEST(SquareGeometry, CommonNeighbours) {
    EXPECT_EQ(Common("a1", "c3"), (std::vector<int>{Sq("b2")}));
    EXPECT_EQ(Common("a1", "c2"), (std::vector<int>{Sq("b1"), Sq("b2")}));
    EXPECT_EQ(Common("a1", "c1"), (std::vector<int>{Sq("b2"), Sq("b1")}));
    EXPECT_EQ(Common("a2", "a4"), (std::vector<int>{Sq("a3"), Sq("b3")}));
    EXPECT_EQ(Common("d4", "f4"), (std::vector<int>{Sq("e5"), Sq("e4"), Sq("e3")}));
    EXPECT_EQ(Common("d4", "c6"), (std::vector<int>{Sq("d5"), Sq("c5")}));
    EXPECT_EQ(Common("h6", "h8"), (std::vector<int>{Sq("g7"), Sq("h7")}));
}

TEST(SquareGeometry, RouteShortcut) {
    TStandaloneBoard b;
    PlacePieces(b, "Kc1 ka8");
    const uint8_t route[] = {uint8_t(Sq("c1")), uint8_t(Sq("c2")), uint8_t(Sq("c3"))};
    EXPECT_TRUE(HasRouteShortcut(b, route, 2, Sq("d2")));  // c1 touches d2
    EXPECT_TRUE(HasRouteShortcut(b, route, 2, Sq("e2")));  // c1 and e2 share d1 and d2
    EXPECT_FALSE(HasRouteShortcut(b, route, 2, Sq("c4"))); // c2 is the last square looked at
    EXPECT_FALSE(HasRouteShortcut(b, route, 1, Sq("e2"))); // c1 is the last one now
    PlacePieces(b, "Kc1 ka8 rd8");                         // d1 and d2 attacked
    EXPECT_FALSE(HasRouteShortcut(b, route, 2, Sq("e2")));
    PlacePieces(b, "Kc1 ka8 Nd1 rd7"); // d1 holds a white piece, d2 attacked
    EXPECT_FALSE(HasRouteShortcut(b, route, 2, Sq("e2")));
}

} // namespace

}  // namespace chess_queries_square_geometry_test
