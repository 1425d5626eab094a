// The bishop-walk distance, the white king's route between two squares and
// the capture that keeps a key square.
#include "search/analysers/kings/king_routes.h"

#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "search/analysers/kings/route_distance.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace search_analysers_kings_king_routes_test {

namespace {

TEST(KingRoutes, BishopWalkDistance) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "k7/8/8/8/8/8/3P4/K1b5 b - - 0 1", 10);
    uint8_t map[64];
    struct Case {
        const char* target;
        int distance;
    };
    const Case cases[] = {
        {"b2", 1}, {"a3", 1}, // the open diagonals
        {"d2", 1},            // the pawn's square ends the walk but counts
        {"e5", 2},            // c1-b2-e5
        {"e3", 3},            // behind the pawn: c1-b2-d4-e3
        {"c2", 255},          // the other colour
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetRouteDistance(node, map, Sq("c1"), Sq(c.target)), c.distance) << c.target;
    EXPECT_EQ(GetRouteDistance(node, map, 64, Sq("a3")), 255);
}

TEST(KingRoutes, WhiteKingRouteAvoidsGuardedSquares) {
    // The rook on b8 holds the eighth rank: the king walks up the a-file to a7
    // but never reaches a8.
    TStandaloneBoard node;
    SetRootFromFEN(node, "1r5k/8/8/8/8/8/8/K7 w - - 0 1", 9);
    const TNodeSnapshot before(node);
    uint8_t map[64], route[64];
    std::memset(map, 255, sizeof map);
    const uint8_t path[1] = {uint8_t(Sq("a1"))};
    ASSERT_TRUE(SearchWhiteKingRoute(node, 1, path, Sq("a1"), Sq("a7"), map, route));
    EXPECT_EQ(route[5], Sq("a7"));
    EXPECT_EQ(route[6], 255);
    EXPECT_EQ(map[Sq("b2")], 1); // the b-file is barred
    std::memset(map, 255, sizeof map);
    EXPECT_FALSE(SearchWhiteKingRoute(node, 1, path, Sq("a1"), Sq("a8"), map, route));
    EXPECT_EQ(before.Differences(node), "");
}

TEST(KingRoutes, CaptureSecuresTheKeySquareAgainstEveryAnswer) {
    // Rxd5 keeps d7 covered; with the black rook on h6 Black answers ...Rd6
    // and the cover is gone.
    struct Case {
        const char* fen;
        bool secures;
    };
    const Case cases[] = {
        {"7k/8/8/3n4/8/8/8/K2R4 w - - 0 1", true},
        {"7k/8/7r/3n4/8/8/8/K2R4 w - - 0 1", false},
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 9);
        EXPECT_EQ(DoesCaptureSecureKeySquare(node, Sq("d7"), Mv("d1", "d5")), c.secures) << c.fen;
    }
}

} // namespace

}  // namespace search_analysers_kings_king_routes_test
