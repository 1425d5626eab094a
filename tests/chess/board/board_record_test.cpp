#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/board.h"
#include "chess/board/search_data.h"

namespace chess_board_board_record_test {

namespace {

TEST(BoardRecord, NewFreeStandingBoard) {
    TStandaloneBoard b;
    EXPECT_EQ(b.m_nRelaxStage, 1);
    EXPECT_EQ(b.m_nFlags114, 4);
    EXPECT_EQ(b.m_chWhiteKingFile, -1);
    EXPECT_EQ(b.m_chBlackKingRank, -1);
    EXPECT_EQ(b.m_pPrev, nullptr);
    ASSERT_NE(b.m_pSearchData, nullptr);
    EXPECT_EQ(b.m_pSearchData->m_pRootBoard, &b);
    EXPECT_EQ(b.m_pSearchData->m_pOwnerNode, &b);
    for (uint8_t sq : b.m_aFigureSquares) EXPECT_EQ(sq, 0xFF);
}

TEST(BoardRecord, CodeToLetterTable) {
    EXPECT_EQ(g_aCodeToLetter[0], 'E');
    EXPECT_EQ(g_aCodeToLetter[0x43], 'E');
    EXPECT_EQ(g_aCodeToLetter[0x83], 'e');
    EXPECT_EQ(g_aCodeToLetter[WN], 'N');
    EXPECT_EQ(g_aCodeToLetter[BQ], 'q');
    EXPECT_EQ(g_aLetterToCode['n'], BN);
    EXPECT_EQ(g_aLetterToCode['x'], 0);
}

TEST(BoardRecord, PieceCodes) {
    for (uint8_t code : {0x00, 0x41, 0x42, 0x44, 0x48, 0x4C, 0x50, 0x81, 0x82, 0x90, 0xA2})
        EXPECT_TRUE(IsValidPieceCode(code)) << int(code);
    for (uint8_t code : {0x62, 0x40, 0x80, 0xC1, 0x43, 0x8D, 0x01, 0x51, 0x20, 0x61})
        EXPECT_FALSE(IsValidPieceCode(code)) << int(code);
}

TEST(BoardRecord, KnightTableHasTwentyFiveRows) {
    // a1: b3 (+17), c2 (+10); padded by repeating the last valid jump.
    EXPECT_EQ(KnightJumpCount(0), 2);
    EXPECT_EQ(KnightJumps(0)[0], 10);
    EXPECT_EQ(KnightJumps(0)[1], 17);
    EXPECT_EQ(KnightJumps(0)[7], 17);
    EXPECT_EQ(KnightJumpCount(27), 8);
    int maxRow = 0;
    for (int sq = 0; sq < 64; ++sq) maxRow = std::max<int>(maxRow, g_Knight.rowOfSquare[sq]);
    EXPECT_EQ(maxRow, 24);
}

TEST(BoardRecord, PutPieceThirdRookKeepsSlotsComplete) {
    TStandaloneBoard b;
    b.m_bSlotsComplete = 1;
    PutPiece(b, 0, WR);
    PutPiece(b, 7, WR);
    PutPiece(b, 9, WR);
    EXPECT_EQ(b.m_aPieceCounts[CNT_WR], 3);
    EXPECT_EQ(b.m_aWhitePieceSquares[SLOT_R0], 0);
    EXPECT_EQ(b.m_aWhitePieceSquares[SLOT_R1], 7);
    EXPECT_EQ(b.m_bSlotsComplete, 1);
}

TEST(BoardRecord, LiftedBishopMovesSlotOneIntoSlotZero) {
    TStandaloneBoard b;
    b.m_bSlotsComplete = 1;
    PutPiece(b, 2, WB);  // c1
    PutPiece(b, 5, WB);  // f1
    {
        TLiftedPiece lifted(b, 2);
        EXPECT_EQ(b.m_aBoard[2], 0);
        EXPECT_EQ(b.m_aPieceCounts[CNT_WB], 1);
        EXPECT_EQ(b.m_aWhitePieceSquares[SLOT_B0], 5);
    }
    EXPECT_EQ(b.m_aBoard[2], WB);
    EXPECT_EQ(b.m_aPieceCounts[CNT_WB], 2);
    EXPECT_EQ(b.m_aWhitePieceSquares[SLOT_B1], 2);
}

TEST(BoardRecord, LiftedKingKeepsKingFields) {
    TStandaloneBoard b;
    PutPiece(b, 4, WK);
    {
        TLiftedPiece lifted(b, 4);
        EXPECT_EQ(b.m_aBoard[4], 0);
        EXPECT_EQ(b.WhiteKingSquare(), 4);
    }
    EXPECT_EQ(b.m_aBoard[4], WK);
}

TEST(BoardRecord, MovedPawnPromotesAndRestores) {
    TStandaloneBoard b;
    b.m_bSlotsComplete = 1;
    PutPiece(b, 52, WP);   // e7
    PutPiece(b, 61, BR);   // f8
    {
        TMovedPiece moved(b, 52, 61, 0);
        EXPECT_EQ(b.m_aBoard[61], WQ);
        EXPECT_EQ(b.m_aPieceCounts[CNT_WQ], 1);
        EXPECT_EQ(b.m_aPieceCounts[CNT_WP], 0);
        EXPECT_EQ(b.m_aPieceCounts[CNT_BR], 0);
    }
    EXPECT_EQ(b.m_aBoard[52], WP);
    EXPECT_EQ(b.m_aBoard[61], BR);
    EXPECT_EQ(b.m_aPieceCounts[CNT_WQ], 0);
    EXPECT_EQ(b.m_aPieceCounts[CNT_WP], 1);
    EXPECT_EQ(b.m_aPieceCounts[CNT_BR], 1);
}

// A piece that stays where it is (a trial that lets it wait) takes nothing
// and stays counted, its slot untouched, for the trial and after it.
TEST(BoardRecord, PieceMovedOntoItsOwnSquareStaysAsItWas) {
    TStandaloneBoard b;
    b.m_bSlotsComplete = 1;
    PutPiece(b, 2, WB);  // c1
    PutPiece(b, 5, WB);  // f1
    PutPiece(b, 60, BK); // e8
    const TChessboard before = b;
    for (int square : {2, 5, 60}) {
        {
            TMovedPiece stays(b, square, square, 0);
            EXPECT_EQ(stays.Captured(), 0) << square;
            EXPECT_EQ(std::memcmp(&before, static_cast<TChessboard*>(&b), sizeof before), 0) << square;
        }
        EXPECT_EQ(std::memcmp(&before, static_cast<TChessboard*>(&b), sizeof before), 0) << square;
    }
}

// A black pawn marked as blocked still promotes when it takes onto the first rank.
TEST(BoardRecord, BlockedBlackPawnPromotesByCapture) {
    TStandaloneBoard b;
    PutPiece(b, 9, uint8_t(BP | BLOCKED_PAWN_MARK)); // b2
    PutPiece(b, 0, WR);                              // a1
    {
        TMovedPiece moved(b, 9, 0, 0);
        EXPECT_EQ(b.m_aBoard[0], BQ);
    }
    EXPECT_EQ(b.m_aBoard[9], uint8_t(BP | BLOCKED_PAWN_MARK));
    EXPECT_EQ(b.m_aBoard[0], WR);
}

} // namespace

}  // namespace chess_board_board_record_test
