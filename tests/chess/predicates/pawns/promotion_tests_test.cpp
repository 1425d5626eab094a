// Promotion tests of White's move ordering: a promotion with one piece taken
// off the board, and a promotion that survives every black reply.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "chess/predicates/pawns/promotion_tests.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "support/board_builder.h"

namespace chess_predicates_pawns_promotion_tests_test {

namespace {

TChessboard& FromFen(TStandaloneBoard& b, const char* fen, int plies) {
    bool castling = false, enPassant = false;
    EXPECT_TRUE(SetFromFEN(b, fen, castling, enPassant));
    b.m_nPlies = uint8_t(plies);
    return b;
}

TEST(TestWhitePromotionWithoutPiece, TheKnightGuardingTheQueeningSquare) {
    TStandaloneBoard b;
    FromFen(b, "7k/1P1n4/8/8/8/8/8/K7 w - - 0 1", 5);
    EXPECT_FALSE(TestWhitePromotionLines(b));
    TChessboard before = b;
    EXPECT_TRUE(TestWhitePromotionWithoutPiece(b, Sq("d7")));
    EXPECT_EQ(std::memcmp(&before, static_cast<TChessboard*>(&b), sizeof(TChessboard)), 0);
    // Another piece's removal does not help.
    FromFen(b, "7k/1P1n4/8/8/8/8/7p/K7 w - - 0 1", 5);
    EXPECT_FALSE(TestWhitePromotionWithoutPiece(b, Sq("h2")));
}

TEST(TestWhitePromotionWithoutPiece, SlotsCountsAndCheckComeBackExactly) {
    TStandaloneBoard b;
    // Two white rooks: lifting the one in the first slot moves the second up.
    PlacePieces(b, "Ka1 Rc1 Rd1 Pb7 kh8 nd7");
    b.m_nPlies = 5;
    TChessboard before = b;
    EXPECT_FALSE(TestWhitePromotionWithoutPiece(b, Sq("c1")));
    EXPECT_EQ(std::memcmp(&before, static_cast<TChessboard*>(&b), sizeof(TChessboard)), 0);
    // A knight that checks the white king: gone, the check is gone and the pawn queens.
    PlacePieces(b, "Ka1 Pb7 kh8 nb3");
    b.m_chWhiteCheck = int8_t(Sq("b3"));
    b.m_nPlies = 5;
    before = b;
    EXPECT_TRUE(TestWhitePromotionWithoutPiece(b, Sq("b3")));
    EXPECT_EQ(std::memcmp(&before, static_cast<TChessboard*>(&b), sizeof(TChessboard)), 0);
}

TEST(TestWhitePromotionWithoutPiece, UncoveringTheBlackKingWithWhiteToMoveIsRefused) {
    TStandaloneBoard b;
    // The e7 pawn shields the black king from the rook; without it Black would be in check.
    PlacePieces(b, "Ka1 Re1 Pb7 ke8 pe7 ph2");
    b.m_nPlies = 5;
    EXPECT_TRUE(TestWhitePromotionWithoutPiece(b, Sq("h2")));
    EXPECT_FALSE(TestWhitePromotionWithoutPiece(b, Sq("e7")));
}

TEST(TestWhitePromotionWithoutPiece, SquaresOffTheBoardLiftNothing) {
    TStandaloneBoard b;
    FromFen(b, "7k/1P1n4/8/8/8/8/8/K7 w - - 0 1", 5);
    TChessboard before = b;
    EXPECT_FALSE(TestWhitePromotionWithoutPiece(b, 200));
    EXPECT_FALSE(TestWhitePromotionWithoutPiece(b, Sq("a1"))); // a king is never lifted
    EXPECT_EQ(std::memcmp(&before, static_cast<TChessboard*>(&b), sizeof(TChessboard)), 0);
}

TEST(TestWhitePromotionLines, WithOnePlyLeftTheSixthRankDoesNotCount) {
    TStandaloneBoard b;
    FromFen(b, "7k/8/1P6/8/8/8/8/K7 w - - 0 1", 5);
    EXPECT_TRUE(TestWhitePromotionLines(b));
    b.m_nPlies = 1;
    EXPECT_FALSE(TestWhitePromotionLines(b));
}

TEST(CanWhitePromoteAfterEveryReply, EveryReplyMustLeaveASafePromotion) {
    TStandaloneBoard b;
    // The black king cannot reach b8 in one move: the pawn queens after every reply.
    FromFen(b, "7k/1P6/8/8/8/8/8/K7 b - - 0 1", 6);
    TChessboard before = b;
    EXPECT_TRUE(CanWhitePromoteAfterEveryReply(b));
    EXPECT_EQ(std::memcmp(&before, static_cast<TChessboard*>(&b), sizeof(TChessboard)), 0);
    // The knight can come to guard b8.
    FromFen(b, "7k/1P6/8/2n5/8/8/8/K7 b - - 0 1", 6);
    EXPECT_FALSE(CanWhitePromoteAfterEveryReply(b));
    // Stalemate: no reply is played and Black is not in check.
    FromFen(b, "k7/P7/1K6/8/8/8/8/8 b - - 0 1", 6);
    EXPECT_FALSE(CanWhitePromoteAfterEveryReply(b));
}

TEST(CanWhitePromoteAfterEveryReply, AMateWithWhitesLastMoveLeavesNoReplyToAnswer) {
    TStandaloneBoard b;
    // Mated with no ply left: no reply is played and Black is in check.
    FromFen(b, "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 0);
    b.m_chBlackCheck = int8_t(Sq("b7"));
    EXPECT_TRUE(CanWhitePromoteAfterEveryReply(b));
    // With a legal reply and no White ply left, the pawn never gets to queen.
    FromFen(b, "7k/1P6/8/8/8/8/8/K7 b - - 0 1", 0);
    EXPECT_FALSE(CanWhitePromoteAfterEveryReply(b));
}

} // namespace

}  // namespace chess_predicates_pawns_promotion_tests_test
