// Captures on a square and White's promotions without loss.
#include <gtest/gtest.h>

#include "search/defence/promotion_tests.h"
#include "search/defence/test_nodes.h"

namespace search_defence_promotion_tests_test {

namespace {

TChessboard Node(const std::string& pieces, int plies = 9) {
    return NodeWithPieces(pieces, "a1", "a1", plies);
}

bool Secure(const std::string& pieces) {
    return AskKeepingNode(
        Node(pieces), [](TChessboard& b) { return HasSecureWhitePromotion(b); }, pieces);
}

bool Checking(const std::string& pieces) {
    return AskKeepingNode(
        Node(pieces), [](TChessboard& b) { return HasCheckingWhitePromotion(b); }, pieces);
}

TEST(HasSecureWhitePromotion, PushAndCaptures) {
    EXPECT_TRUE(Secure("Ka1 Pc7 kh7"));
    EXPECT_FALSE(Secure("Ka1 Pg7 kh7"));         // the king takes on g8
    EXPECT_TRUE(Secure("Ka1 Pg7 kh7 nf8"));      // but gxf8 is out of its reach
    EXPECT_FALSE(Secure("Kb3 Pg7 kh7 nf8 rf1")); // the rook takes back on f8
    // A second pawn retakes against one attacker, not against two.
    EXPECT_TRUE(Secure("Kb3 Pc7 Pe7 kh7 rd8 ra8"));
    EXPECT_FALSE(Secure("Kb3 Pc7 Pe7 kh7 rd8 ra8 bb6"));
    // A pawn pinned on the diagonal may not push; taking the guarded pinner fails too.
    EXPECT_FALSE(Secure("Kc5 Pe7 kh7 bf8 rh8"));
    EXPECT_TRUE(Secure("Ka1 Pe7 kh7 bf8 rh8"));
}

TEST(HasSecureWhitePromotion, InCheck) {
    // Only the capture of a checker on the last rank counts.
    EXPECT_TRUE(Secure("Kc3 Pb7 kh7 rc8"));
    EXPECT_FALSE(Secure("Kc3 Pb7 kh7 rc8 nd6")); // the knight takes back
    EXPECT_FALSE(Secure("Ka4 Pc7 kh7 rh4"));     // a checker below the last rank
}

TEST(HasSecureWhitePromotion, EdgeFilesAndDoubleCheck) {
    // Edge pawns look only towards the board: from a7 nothing is taken on h7,
    // from h7 nothing beyond the h-file. The knight each would take is guarded.
    EXPECT_FALSE(Secure("Ka1 Pa7 kh7 ra8 nb8"));
    EXPECT_FALSE(Secure("Ka1 Ph7 kd4 rh8 ng8"));
    EXPECT_TRUE(Secure("Ka1 Ph7 kd4 bh8 ng8")); // with a bishop behind, hxg8 is free
    // In double check no promotion answers both checks.
    TChessboard b = Node("Ka1 Pc7 kh7");
    b.m_chWhiteCheck = 64;
    EXPECT_FALSE(AskKeepingNode(b, [](TChessboard& n) { return HasSecureWhitePromotion(n); }, "double check"));
    EXPECT_FALSE(AskKeepingNode(b, [](TChessboard& n) { return HasCheckingWhitePromotion(n); }, "double check"));
}

TEST(HasCheckingWhitePromotion, OpenLineToTheKing) {
    EXPECT_TRUE(Checking("Ka1 Pc7 kh8")); // c8 sees h8 along the rank
    EXPECT_FALSE(Checking("Ka1 Pc7 kh8 ng8"));
    EXPECT_TRUE(Checking("Ka1 Pc7 kc2"));  // through the pawn's own square
    EXPECT_FALSE(Checking("Ka1 Pc7 kb7")); // the king takes
    EXPECT_TRUE(Checking("Ka1 Pc7 Rh8 kb7"));
}

TEST(CanBlackTakeOnSquare, KingPiecesEnPassant) {
    TChessboard b = Node("Ka1 Nd5 ke6");
    EXPECT_TRUE(CanBlackTakeOnSquare(b, 3, 4));
    b = Node("Ka1 Nd5 Pc4 ke6");
    EXPECT_FALSE(CanBlackTakeOnSquare(b, 3, 4));
    b = Node("Ka1 Nd5 Pc4 ke6 rd8");
    EXPECT_TRUE(CanBlackTakeOnSquare(b, 3, 4));
    // A pawn that has just stepped two squares, Black to move.
    b = Node("Ka1 Pd4 kh8 pe4", 10);
    b.m_LastMove = MakeMove4(Sq("d2"), Sq("d4"));
    EXPECT_TRUE(CanBlackTakeOnSquare(b, 3, 3));
    b.m_LastMove = MakeMove4(Sq("d3"), Sq("d4"));
    EXPECT_FALSE(CanBlackTakeOnSquare(b, 3, 3));
    // A black pawn marked as blocked still takes en passant.
    b = Node("Ka1 Pd4 kh8 pe4", 10);
    b.m_aBoard[Sq("e4")] = BP | BLOCKED_PAWN_MARK;
    b.m_LastMove = MakeMove4(Sq("d2"), Sq("d4"));
    EXPECT_TRUE(CanBlackTakeOnSquare(b, 3, 3));
}

TEST(CanWhiteTakeOnSquare, KingPiecesEnPassant) {
    TChessboard b = Node("Kd4 kh8 nd5");
    EXPECT_TRUE(CanWhiteTakeOnSquare(b, 3, 4));
    b = Node("Kd4 kh8 nd5 pe6");
    EXPECT_FALSE(CanWhiteTakeOnSquare(b, 3, 4));
    b = Node("Kd4 Rd1 kh8 nd5 pe6");
    EXPECT_FALSE(CanWhiteTakeOnSquare(b, 3, 4)); // the rook's line is shut by its own king
    TChessboard parent = Node("Ka1 Pe5 kh8 pd7", 10);
    b = Node("Ka1 Pe5 kh8 pd5");
    b.m_pPrev = &parent;
    b.m_LastMove = MakeMove4(Sq("d7"), Sq("d5"));
    EXPECT_TRUE(CanWhiteTakeOnSquare(b, 3, 4));
}

} // namespace

}  // namespace search_defence_promotion_tests_test
