// A black pawn about to promote.
#include <gtest/gtest.h>

#include "search/defence/black_promotion_tests.h"
#include "search/defence/test_nodes.h"

namespace {

TChessboard Node(const std::string& pieces, const char* lastTo = "a1") {
    return NodeWithPieces(pieces, "a1", lastTo);
}

TEST(CanBlackPawnPromote, KingAndCaptures) {
    EXPECT_FALSE(CanBlackPawnPromote(Node("Ka1 kh8 pb2"), Sq("b2")));
    EXPECT_TRUE(CanBlackPawnPromote(Node("Ke4 kh8 pb2"), Sq("b2")));
    EXPECT_TRUE(CanBlackPawnPromote(Node("Ke4 Nh1 kh8 pb2"), Sq("b2")));
    EXPECT_FALSE(CanBlackPawnPromote(Node("Ke4 Rh1 kh8 pb2"), Sq("b2"))); // the rook reaches b1
    EXPECT_FALSE(CanBlackPawnPromote(Node("Ke4 Nd3 kh8 pb2"), Sq("b2"))); // the knight takes on b2
}

TEST(FindPromotableBlackPawn, SecondRankOnly) {
    EXPECT_EQ(FindPromotableBlackPawn(Node("Ke4 kh8 pb3 pg2")), Sq("g2"));
    EXPECT_EQ(FindPromotableBlackPawn(Node("Ke4 Rh1 kh8 pb3 pg2")), NO_SQUARE);
    EXPECT_EQ(FindPromotableBlackPawn(Node("Ke4 kh8 pb3")), NO_SQUARE);
}

TEST(IsBlackPromotionSquareSafe, OnlyWhileWhiteIsInCheck) {
    // Not in check: false, however free the pawn is.
    TChessboard b = Node("Ke4 kh8 pb2", "b2");
    EXPECT_FALSE(IsBlackPromotionSquareSafe(b, Sq("b2")));
    // The rook h4 checks the king f4: the last move's square h4 shares no line with b1.
    b = Node("Kf4 kh8 rh4 pb2", "h4");
    EXPECT_FALSE(IsBlackPromotionSquareSafe(b, Sq("b2")));
    // The checker on b4 shares the b-file with b1 and the king is far from b1.
    b = Node("Kf4 kh8 rb4 pb2", "b4");
    ASSERT_GE(b.m_chWhiteCheck, 0);
    const TNodeSnapshot before(b);
    EXPECT_TRUE(IsBlackPromotionSquareSafe(b, Sq("b2")));
    EXPECT_EQ(before.Differences(b), "");
    // The king on b1's diagonal stops it.
    b = Node("Ke4 kh8 rb4 pb2", "b4");
    EXPECT_FALSE(IsBlackPromotionSquareSafe(b, Sq("b2")));
}

} // namespace
