// White pieces Black wins, black pieces White wins, and the figures of the
// unblock list that a black move lets loose.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "chess/predicates/captures/capture_tests.h"
#include "support/board_builder.h"

namespace chess_predicates_captures_capture_tests_test {

namespace {

TEST(FindHangingWhitePiece, ByKindAndDefence) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Qd4 Rd1 ka8 rd8");
    EXPECT_EQ(FindHangingWhitePiece(b), Sq("d4")); // a rook takes the queen
    PlacePieces(b, "Kh1 Qd4 Rd1 ka8 qb6");
    EXPECT_EQ(FindHangingWhitePiece(b), NO_SQUARE); // the queen for the queen, defended
    // Defended only by the king while two black pieces attack it.
    PlacePieces(b, "Kd3 Qd4 ka8 qb6 qh8");
    EXPECT_EQ(FindHangingWhitePiece(b), Sq("d4"));
    PlacePieces(b, "Kh1 Re2 kd2");
    EXPECT_EQ(FindHangingWhitePiece(b), Sq("e2")); // the king takes the lone rook
    PlacePieces(b, "Kh1 Re2 Bf1 kd2");
    EXPECT_EQ(FindHangingWhitePiece(b), NO_SQUARE);
    // The queen before the rook, the lower square first within a kind.
    PlacePieces(b, "Kh1 Rb1 Ra2 Qh4 ka8 bg5 pc2 pb3");
    EXPECT_EQ(FindHangingWhitePiece(b), Sq("h4"));
    b.m_aBoard[Sq("h4")] = EMPTY;
    --b.m_aPieceCounts[CNT_WQ];
    b.m_bSlotsComplete = 0;
    EXPECT_EQ(FindHangingWhitePiece(b), Sq("b1"));
}

TEST(ListCapturableBlackPieces, FlagsByTheCheapestTaker) {
    TStandaloneBoard b;
    // A knight defended by a pawn that a white pawn may take; an undefended rook
    // attacked only by the queen.
    PlacePieces(b, "Kh1 Pc4 Qh3 ka8 nd5 pe6 rh6");
    uint8_t squares[16], flags[16];
    const uint8_t n = ListCapturableBlackPieces(b, squares, flags, false);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(squares[0], Sq("d5"));
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(squares[1], Sq("h6"));
    EXPECT_EQ(flags[1], 0);
}

TEST(HasUnblockFigureBeenFreed, BishopBehindItsPawn) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ka8 bc8 pb7 pd7");
    TSearchData& sd = *b.m_pSearchData;
    sd.m_nUnblockFigures = 1;
    sd.m_aUnblockSquares[0] = uint8_t(Sq("c8"));
    sd.m_bUnblockEff = 0;
    EXPECT_EQ(HasUnblockFigureBeenFreed(b, Sq("d7"), Sq("d6")), 2);
    b.m_aBoard[Sq("e6")] = WN;
    EXPECT_EQ(HasUnblockFigureBeenFreed(b, Sq("d7"), Sq("d6")), 2);
    b.m_aBoard[Sq("e6")] = BP;
    EXPECT_EQ(HasUnblockFigureBeenFreed(b, Sq("d7"), Sq("d6")), 1);
    // A move far from the figure frees nothing.
    EXPECT_EQ(HasUnblockFigureBeenFreed(b, Sq("a8"), Sq("a7")), 0);
}

TEST(HasUnblockFigureBeenFreed, KnightJumpFromTheListedSquare) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ka8 nb8 pa6 pc6 pd7");
    TSearchData& sd = *b.m_pSearchData;
    sd.m_nUnblockFigures = 1;
    sd.m_aUnblockSquares[0] = uint8_t(Sq("b8"));
    sd.m_bUnblockEff = 0;
    EXPECT_EQ(HasUnblockFigureBeenFreed(b, Sq("d7"), Sq("h3")), 2);
}

TEST(HasUnblockFigureBeenFreed, AFigureWithTwoFreeRunsIsPassedOver) {
    // The bishop e6 lines up with d7 but runs freely: it scores nothing, and
    // the hemmed-in knight b8 listed after it gives the answer.
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ka8 nb8 rc8 pa6 pc6 pd7 be6");
    TSearchData& sd = *b.m_pSearchData;
    sd.m_nUnblockFigures = 2;
    sd.m_aUnblockSquares[0] = uint8_t(Sq("e6"));
    sd.m_aUnblockSquares[1] = uint8_t(Sq("b8"));
    sd.m_bUnblockEff = 0;
    EXPECT_EQ(HasUnblockFigureBeenFreed(b, Sq("d7"), Sq("d6")), 2);
    sd.m_nUnblockFigures = 1;
    EXPECT_EQ(HasUnblockFigureBeenFreed(b, Sq("d7"), Sq("d6")), 0);
    // Hemmed in by its own men, the same bishop scores 1 (the rook c8 stands
    // beyond the vacated square).
    PlacePieces(b, "Kh1 ka8 rc8 pd7 be6 pd5 pf5 pf7");
    EXPECT_EQ(HasUnblockFigureBeenFreed(b, Sq("d7"), Sq("d6")), 1);
}

} // namespace

}  // namespace chess_predicates_captures_capture_tests_test
