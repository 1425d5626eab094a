#include <gtest/gtest.h>

#include <algorithm>

#include "chess/board/search_data.h"
#include "search/forcing/forcing_moves.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_forcing_forcing_moves_test {

namespace {

bool Listed(const TMove* list, int n, const char* from, const char* to) {
    return std::any_of(list, list + n, [&](const TMove& m) { return m.from == Sq(from) && m.to == Sq(to); });
}

TEST(GetSquareBetweenKings, FileAndRankOnly) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/8/4k3/8/4K3/8/8/8 w - - 0 1", 5);
    EXPECT_EQ(GetSquareBetweenKings(root), Sq("e5"));
    SetRootFromFEN(root, "8/8/8/2k1K3/8/8/8/8 w - - 0 1", 5);
    EXPECT_EQ(GetSquareBetweenKings(root), Sq("d5"));
    SetRootFromFEN(root, "8/8/2k5/8/4K3/8/8/8 w - - 0 1", 5); // two apart on a diagonal
    EXPECT_EQ(GetSquareBetweenKings(root), 0);
}

TEST(AllBlackRepliesPass, StalemateFailsMateHolds) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/2K5/8/1P6/8/8/8/8 w - - 0 1", 5);
    EXPECT_FALSE(AllBlackRepliesPass(root, Mv("b5", "b6")));
    SetRootFromFEN(root, "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", 5);
    EXPECT_TRUE(AllBlackRepliesPass(root, Mv("c1", "c8")));
}

// With one ply left the move passes exactly when it mates: Ra8 mates, Ra7
// leaves Black a king move, and a stalemating move is no mate either.
TEST(AllBlackRepliesPass, LastPlyPassesOnlyAMate) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 1);
    EXPECT_TRUE(AllBlackRepliesPass(root, Mv("a1", "a8")));
    EXPECT_FALSE(AllBlackRepliesPass(root, Mv("a1", "a7")));
    SetRootFromFEN(root, "k7/2K5/8/1P6/8/8/8/8 w - - 0 1", 1);
    EXPECT_FALSE(AllBlackRepliesPass(root, Mv("b5", "b6")));
}

TEST(HasOppositionKingMove, FarKingsNever) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/8/8/8/8/8/8/4K2R w - - 0 1", 9);
    EXPECT_FALSE(HasOppositionKingMove(root));
}

TEST(HasCheckLeavingOneDefence, OnePlyNeverAMateCheckAlways) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 1);
    EXPECT_FALSE(HasCheckLeavingOneDefence(root));
    SetRootFromFEN(root, "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 3);
    EXPECT_TRUE(HasCheckLeavingOneDefence(root)); // Ra8 mates: no defence at all
    // A check whose piece Black can take does not count.
    SetRootFromFEN(root, "r5k1/5ppp/8/8/8/8/8/1R4K1 w - - 0 1", 3);
    EXPECT_FALSE(HasCheckLeavingOneDefence(root));
}

TEST(CollectThreateningWhiteMoves, EveryCheckIsKept) {
    TStandaloneBoard root;
    // Qd5+ loses the queen to the rook on d8, yet it checks.
    SetRootFromFEN(root, "3r2k1/5ppp/8/8/8/8/8/3Q3K w - - 0 1", 9);
    TMove list[248];
    const uint8_t n = CollectThreateningWhiteMoves(root, list);
    EXPECT_TRUE(Listed(list, n, "d1", "d5"));
    // Kg1 keeps the threat Qxd8 mate behind a black pass.
    EXPECT_TRUE(Listed(list, n, "h1", "g1"));
}

TEST(AddMateThreatCapturesOfSquare, ListedCapturesAreNotAddedAgain) {
    TStandaloneBoard root;
    // Rxa8 takes the rook and threatens Ra8 mate... it is mate at once.
    SetRootFromFEN(root, "r5k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 9);
    TMove list[8] = {Mv("a1", "a8")};
    EXPECT_EQ(AddMateThreatCapturesOfSquare(root, Sq("a8"), 1, list), 1);
}

TEST(FindWhiteKingRouteToBlackKing, WalledInKing) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/8/8/8/8/PP6/KB6 w - - 0 1", 9);
    EXPECT_EQ(FindWhiteKingRouteToBlackKing(root), 255);
    SetRootFromFEN(root, "7k/8/8/8/8/8/8/K7 w - - 0 1", 15);
    const uint8_t step = FindWhiteKingRouteToBlackKing(root);
    ASSERT_LT(step, 64);
    EXPECT_EQ(KingDistance(step, Sq("a1")), 1);
}

} // namespace

}  // namespace search_forcing_forcing_moves_test
