// King walks to the centre, king routes and square orderings.
#include "chess/predicates/kings/king_walks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace chess_predicates_kings_king_walks_test {

namespace {

struct Caches {
    int8_t attacks[64], distances[64];
    Caches() {
        std::memset(attacks, -1, sizeof attacks);
        std::memset(distances, -1, sizeof distances);
    }
};

TEST(KingWalkToCentre, StepsOverUnattackedSquares) {
    TChessboard b = BoardWithPieces("Ka1 ke4");
    b.m_aBoard[Sq("e4")] = 0; // the caller lifts the king
    Caches c;
    EXPECT_EQ(KingWalkToCentreEmpty(b, Sq("e4"), c.attacks, c.distances, 0), 0);
    b = BoardWithPieces("Ka1 kh8");
    b.m_aBoard[Sq("h8")] = 0;
    Caches d;
    EXPECT_EQ(KingWalkToCentreEmpty(b, Sq("h8"), d.attacks, d.distances, 0), 2); // g7, f6
    // Enclosed by attacked squares: no walk.
    b = BoardWithPieces("Kh1 ka8 Qb6");
    b.m_aBoard[Sq("a8")] = 0;
    Caches e;
    EXPECT_EQ(KingWalkToCentreEmpty(b, Sq("a8"), e.attacks, e.distances, 0), 64);
    // A white man next to the start may be taken only in the capturing form.
    b = BoardWithPieces("Ka1 kh8 Rg7 ph7 pg8");
    b.m_aBoard[Sq("h8")] = 0;
    Caches g, h;
    EXPECT_EQ(KingWalkToCentreEmpty(b, Sq("h8"), g.attacks, g.distances, 0), 64);
    EXPECT_EQ(KingWalkToCentre(b, Sq("g7"), h.attacks, h.distances, 1), 1);
}

TEST(FindBlackKingRouteToSquare, RouteWrittenOut) {
    TChessboard b = BoardWithPieces("Ka1 ke4");
    uint8_t route[70];
    EXPECT_EQ(FindBlackKingRouteToSquare(b, Sq("e4"), Sq("f5"), route), 1);
    EXPECT_EQ(route[0], Sq("e4"));
    EXPECT_EQ(route[1], Sq("f5"));
    EXPECT_EQ(FindBlackKingRouteToSquare(b, Sq("e4"), Sq("e8"), route), 3); // e5, e6, e7
    EXPECT_EQ(route[3], Sq("e7"));
    // A wall of attacked squares: no route.
    b = BoardWithPieces("Kh3 ke1 Ra2 Rb2"); // the rooks guard each other
    EXPECT_EQ(FindBlackKingRouteToSquare(b, Sq("e1"), Sq("e8"), nullptr), 255);
}

TEST(FindBlackKingRouteToSquare, StopRequestEndsTheSearch) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("8/8/8/8/4k3/8/8/K7 b - - 0 1", 10);
    f.problem.m_nControl = 3;
    f.problem.m_shControlThreadNo = -1;
    EXPECT_EQ(FindBlackKingRouteToSquare(root, Sq("e4"), Sq("e8"), nullptr), 255);
    f.problem.m_nControl = 0;
    EXPECT_EQ(FindBlackKingRouteToSquare(root, Sq("e4"), Sq("e8"), nullptr), 3);
}

TEST(SortSquaresByKingDistance, TiesBySumThenArrival) {
    SquareList23 list;
    list.Clear();
    for (const char* s : {"c3", "e5", "d5", "e4", "d4", "c3"})
        list.Add(uint8_t(Sq(s)));
    SortSquaresByKingDistance(list, Sq("d4"));
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list[0], Sq("d4"));
    EXPECT_EQ(list[1], Sq("d5")); // distance 1, sum 1, before e4 by arrival
    EXPECT_EQ(list[2], Sq("e4"));
    EXPECT_EQ(list[3], Sq("c3")); // distance 1, sum 2, before e5 by arrival
    EXPECT_EQ(list[4], Sq("e5"));
}

TEST(SpreadLineMoveDistances, BreadthFirstOverLines) {
    TChessboard b = BoardWithPieces("Kh8 ka8 qh1 Pa4");
    int8_t distances[64];
    std::memset(distances, -1, sizeof distances);
    SquareList64 list;
    list.Clear();
    list.Add(uint8_t(Sq("a1")));
    distances[Sq("a1")] = 0;
    SpreadLineMoveDistances(b, distances, list, Sq("h1"));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(distances[Sq("h1")], 1); // the target along the first rank
    EXPECT_EQ(distances[Sq("a4")], 1); // the white pawn is reached, the file stops there
    EXPECT_EQ(distances[Sq("d4")], 1); // on the diagonal
    EXPECT_EQ(distances[Sq("a5")], 2);
    EXPECT_EQ(distances[Sq("a8")], -1); // the black king is never entered
}

TEST(SpreadLineMoveDistances, TheLinesOfTheManOnTheTarget) {
    // From c3 on an open board: a queen needs one move to c4 or e5, a rook one
    // to c4 and two to e5, a bishop one to e5 and never reaches c4.
    struct Case {
        const char* pieces;
        int toC4, toE5;
    };
    const Case cases[] = {
        {"Kh8 ka8 qh1", 1, 1},
        {"Kh8 ka8 rh1", 1, 2},
        {"Kh8 ka8 bh1", -1, 1},
    };
    for (const Case& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        int8_t distances[64];
        std::memset(distances, -1, sizeof distances);
        SquareList64 list;
        list.Clear();
        list.Add(uint8_t(Sq("c3")));
        distances[Sq("c3")] = 0;
        SpreadLineMoveDistances(b, distances, list, Sq("h1"));
        EXPECT_EQ(distances[Sq("c4")], c.toC4) << c.pieces;
        EXPECT_EQ(distances[Sq("e5")], c.toE5) << c.pieces;
    }
}

} // namespace

}  // namespace chess_predicates_kings_king_walks_test
