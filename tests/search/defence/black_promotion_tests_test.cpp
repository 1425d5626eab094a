// A black pawn about to promote.
#include <gtest/gtest.h>

#include "search/defence/black_promotion_tests.h"
#include "search/defence/test_nodes.h"
#include "support/search_fixture.h"

namespace search_defence_black_promotion_tests_test {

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
    // The rook a4 checks along the rank; the pawn's square is b1, which the
    // last move's square does not see. Marked as blocked, the pawn promotes
    // only by taking on a1, which the a-file rook sees.
    for (const bool blocked : {false, true}) {
        b = Node("Kf4 Na1 kh8 ra4 pb2", "a4");
        ASSERT_GE(b.m_chWhiteCheck, 0);
        if (blocked) b.m_aBoard[Sq("b2")] = BP | BLOCKED_PAWN_MARK;
        EXPECT_EQ(IsBlackPromotionSquareSafe(b, Sq("b2")), blocked) << blocked;
    }
    // The king on b1's diagonal stops it.
    b = Node("Ke4 kh8 rb4 pb2", "b4");
    EXPECT_FALSE(IsBlackPromotionSquareSafe(b, Sq("b2")));
}

int Judge(TChessboard b, int file, uint8_t mode) {
    return TestBlackPromotionSquare(b, file, mode);
}

TEST(TestBlackPromotionSquare, WhiteManOnTheFirstRank) {
    // White's only piece on b1, the black king beside it: no other white man
    // can come to it, so it is lost.
    TChessboard b = Node("Kh8 Nb1 kc2");
    const TNodeSnapshot before(b);
    EXPECT_EQ(TestBlackPromotionSquare(b, 1, 0), -1);
    EXPECT_EQ(before.Differences(b), "");
    // A second knight can come to d2 and guard it.
    EXPECT_EQ(Judge(Node("Kh8 Nb1 Nf3 kc2"), 1, 0), 1);
    // With a rook besides the knight White is not short of material.
    EXPECT_EQ(Judge(Node("Kh8 Nb1 Rh3 kc2"), 1, 0), 1);
    // An empty square, or no pawn in mode 1, or no square at all: nothing to say.
    EXPECT_EQ(Judge(Node("Kh8 kc3 pb2"), 1, 0), 1);
    EXPECT_EQ(Judge(Node("Kh8 kc3 pb2"), 2, 1), 1);
    EXPECT_EQ(Judge(Node("Kh8 kc3 pb2"), 8, 1), 1);
}

TEST(TestBlackPromotionSquare, WhiteAnswersToThePromotion) {
    struct Case {
        const char* label;
        const char* fen;
        int expected;
    } cases[] = {
        // The knight neither reaches b1 nor gives check: no answer.
        {"no answer", "7K/8/8/k6N/8/8/1p6/8 w - - 0 1", 0},
        // Rh1-b1 blocks the push, and Black cannot take the rook there.
        {"clean block", "7K/8/8/k7/8/8/1p6/7R w - - 0 1", 1},
        // Only the knight's checks answer the push.
        {"checks only", "7N/8/7K/4k3/8/8/1p6/8 w - - 0 1", 2},
        // Push and capture of the knight on c1: taking the pawn answers both.
        {"common capture", "1R5K/8/8/k7/8/8/1p6/2N5 w - - 0 1", 1},
    };
    for (const auto& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 9);
        const TNodeSnapshot before(root);
        EXPECT_EQ(TestBlackPromotionSquare(root, 1, 1), c.expected) << c.label;
        EXPECT_EQ(before.Differences(root), "") << c.label;
    }
}

} // namespace

}  // namespace search_defence_black_promotion_tests_test
