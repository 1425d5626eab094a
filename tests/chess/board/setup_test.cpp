#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chess/board/fen.h"
#include "chess/board/setup.h"
#include "problems/problem.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"

namespace chess_board_setup_test {

namespace {

std::string SetupError(TChessboard& b) {
    try {
        CheckPosition(b, true);
    } catch (const ChessException& e) {
        return e.m_strMessage;
    }
    return "accepted";
}

TEST(SetupCheck, InitialPosition) {
    TStandaloneBoard b;
    SetupStartPosition(b);
    b.m_nPlies = b.m_nRootPlies = 5;
    ASSERT_TRUE(CheckPosition(b, true));
    const uint8_t counts[10] = {1, 1, 2, 2, 2, 2, 2, 2, 8, 8};
    EXPECT_EQ(0, std::memcmp(b.m_aPieceCounts, counts, 10));
    const uint8_t expectedSlots[7] = {0, 7, 2, 5, 1, 6, 3}; // R R B B N N Q
    EXPECT_EQ(0, std::memcmp(b.m_aWhitePieceSquares, expectedSlots, 7));
    EXPECT_EQ(b.m_bSlotsComplete, 1);
    EXPECT_EQ(b.m_chWhiteCheck, -1);
    EXPECT_EQ(b.m_chBlackCheck, -1);
    EXPECT_EQ(GetFENString(b, false), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
}

TEST(SetupCheck, ErrorTexts) {
    TStandaloneBoard b;
    WriteSquares(b, "pa8");
    EXPECT_EQ(SetupError(b), "Pawns cannot occupy 1st nor 8th line of the chessboard."); // before the kings
    WriteSquares(b, "Ke1 Pd1 ke8");
    EXPECT_EQ(SetupError(b), "Pawns cannot occupy 1st nor 8th line of the chessboard.");
    WriteSquares(b, "Ke1 Pd2");
    EXPECT_EQ(SetupError(b), "Illegal number of kings.");
    WriteSquares(b, "Ke1 Kd3 ke8");
    EXPECT_EQ(SetupError(b), "Illegal number of kings.");
    EXPECT_FALSE(RecountPosition(b, true));
    // Both in check: the edge distance is written before the refusal.
    WriteSquares(b, "Ka1 ra8 kd5 Rd1");
    b.m_nFlags114 = 4;
    EXPECT_EQ(SetupError(b), "Both kings attacked.");
    EXPECT_EQ((b.m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT, 3);
    EXPECT_EQ(b.m_chWhiteCheck, 56);
    EXPECT_EQ(b.m_chBlackCheck, 3);
}

TEST(SetupCheck, MoreThanSixteenMenRefusedUntouched) {
    TStandaloneBoard b;
    std::string seventeen = "Ke1 ke8 Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 Pa3 Pb3 Pc3 Pd3 Pe3 Pf3 Pg3 Ra1";
    WriteSquares(b, seventeen);
    std::memset(b.m_aPieceCounts, 0x77, sizeof b.m_aPieceCounts);
    b.m_chWhiteKingFile = 5;
    EXPECT_EQ(SetupError(b), "More than 16 pieces of one colour.");
    EXPECT_EQ(b.m_aPieceCounts[CNT_WP], 0x77);
    EXPECT_EQ(b.m_chWhiteKingFile, 5);
    EXPECT_FALSE(RecountPosition(b, true));
    WriteSquares(b, "Ke1 ke8 Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 Pa3 Pb3 Pc3 Pd3 Pe3 Pf3 Pg3"); // sixteen
    EXPECT_EQ(SetupError(b), "accepted");
    WriteSquares(b, "Ke1 ke8 pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7 pa6 pb6 pc6 pd6 pe6 pf6 pg6 ra8");
    EXPECT_EQ(SetupError(b), "More than 16 pieces of one colour.");
    bool castling, enPassant;
    // 17 white men: sixteen pawns and the king.
    EXPECT_FALSE(SetFromFEN(b, "4k3/8/8/8/8/PPPPPPPP/PPPPPPPP/4K3 w - - 0 1", castling, enPassant));
    EXPECT_FALSE(IsValidFEN("4k3/8/8/8/8/PPPPPPPP/PPPPPPPP/4K3 w - - 0 1"));
    EXPECT_TRUE(IsValidFEN("4k3/8/8/8/8/PPPPPPP1/PPPPPPPP/4K3 w - - 0 1"));
}

TEST(SetupCheck, SlotsAndCounts) {
    struct Case {
        const char* pieces;
        int slotsComplete;
        int countIndex, count;
    } cases[] = {
        {"Ke1 ke8 Bc1 Bf1", 1, CNT_WB, 2},
        {"Ke1 ke8 Bc1 Be3", 0, CNT_WB, 2},         // the same colour
        {"Ke1 ke8 Nb1 Ng1 Nd4", 0, CNT_WN, 3},
        {"Ke1 ke8 Qd1 Qd4", 0, CNT_WQ, 2},
        {"Ke1 ke8 Ra1 Rh1 Rd4", 0, CNT_WR, 3},
        {"Ke1 ke8 bc8 bf8 bd4", 1, CNT_BB, 3},     // black pieces have no slots
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        WriteSquares(b, c.pieces);
        ASSERT_TRUE(CheckPosition(b, true)) << c.pieces;
        EXPECT_EQ(b.m_bSlotsComplete, c.slotsComplete) << c.pieces;
        EXPECT_EQ(b.m_aPieceCounts[c.countIndex], c.count) << c.pieces;
    }
    TStandaloneBoard b;
    WriteSquares(b, "Ke1 ke8 Bc1 Bf1");
    CheckPosition(b, true);
    EXPECT_EQ(b.m_aWhitePieceSquares[SLOT_B0], 2);
    EXPECT_EQ(b.m_aWhitePieceSquares[SLOT_B1], 5);
}

// A black pawn marked as blocked is a black pawn to the counts: the move-makers
// take it off the pawn count when it is taken or promotes, so a count that
// left it out would wrap; on the first or eighth rank it is refused as any pawn.
TEST(SetupCheck, MarkedBlackPawnIsCountedAsAPawn) {
    TStandaloneBoard b;
    WriteSquares(b, "Ke1 Rc1 kh8 pa7 pc4");
    b.m_aBoard[Sq("c4")] = BP | BLOCKED_PAWN_MARK;
    ASSERT_TRUE(CheckPosition(b, true));
    b.m_nPlies = b.m_nRootPlies = 9;
    EXPECT_EQ(b.m_aPieceCounts[CNT_BP], 2);
    EXPECT_EQ(PlayByHand(b, "c1-c4").m_aPieceCounts[CNT_BP], 1);
    TStandaloneBoard edge;
    WriteSquares(edge, "Ke1 kh8 pc1");
    edge.m_aBoard[Sq("c1")] = BP | BLOCKED_PAWN_MARK;
    EXPECT_EQ(SetupError(edge), "Pawns cannot occupy 1st nor 8th line of the chessboard.");
}

TEST(SetupCheck, ClearsHeuristicsAndColourPlayBits) {
    TStandaloneBoard b;
    WriteSquares(b, "Kg1 kh8 Rb7");
    b.m_nHeuristics = 0x55;
    b.m_nFlags112 = 0x22;
    b.m_nSubproblemKey = 9;
    b.m_nColorPlay = 0x3F;
    CheckPosition(b, false);
    EXPECT_EQ(b.m_nHeuristics, 0x55u);
    EXPECT_EQ(b.m_nColorPlay, 0x03);
    CheckPosition(b, true);
    EXPECT_EQ(b.m_nHeuristics, 0u);
    EXPECT_EQ(b.m_nFlags112, 0);
    EXPECT_EQ(b.m_nSubproblemKey, 9u);
    EXPECT_EQ((b.m_nFlags114 & F114_EDGE_MASK), 0); // h8 is a corner
}

TEST(SetupCheck, UpdateCheckStates) {
    TStandaloneBoard b;
    WriteSquares(b, "Ke1 kd5 Rd1");
    CheckPosition(b, true);
    EXPECT_EQ(b.m_chBlackCheck, 3);
    EXPECT_EQ((b.m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT, 3);
    b.m_aBoard[3] = 0;
    b.m_aBoard[6 * 8 + 3] = WN; // a knight on d7 checks nothing; the rook is gone
    EXPECT_TRUE(UpdateCheckStates(b));
    EXPECT_EQ(b.m_chBlackCheck, -1);
}

TEST(SetupCheck, StartPositionOfATask) {
    TChessProblem problem;
    TChessboard& b = *problem.GetStartBoard();
    problem.m_fProgressPercent = 50.0f;
    problem.m_nNodes = 7;
    WriteSquares(b, "Ke1 ke8 Re5");
    try {
        SetStartPosition(b, 5, true, nullptr);
        FAIL();
    } catch (const ChessException& e) {
        EXPECT_EQ(e.m_strMessage, "Black king cannot be checked in the mate task starting postition.");
    }
    WriteSquares(b, "Ke1 ke8 re5");
    try {
        SetStartPosition(b, 6, true, nullptr);
        FAIL();
    } catch (const ChessException& e) {
        EXPECT_EQ(e.m_strMessage, "White king cannot be checked in the mate-defence task starting postition.");
    }
    WriteSquares(b, "Ke1 ke8 Qd1 Pa2 Pb2 qd8 pa7 nb8");
    SetStartPosition(b, 7, true, nullptr);
    EXPECT_EQ(b.m_nPlies, 7);
    EXPECT_EQ(b.m_nRootPlies, 7);
    EXPECT_EQ(problem.m_fProgressPercent.load(), 0.0f);
    EXPECT_EQ(problem.m_nNodes.load(), 0u);
    const uint8_t material[10] = {5, 3, 2, 2, 3, 1, 8, 4, 4, 1};
    EXPECT_EQ(0, std::memcmp(problem.m_aStartMaterial, material, 10));
    // The material of another board when one is given.
    TStandaloneBoard other;
    WriteSquares(other, "Ke1 ke8");
    SetStartPosition(b, 7, true, &other);
    EXPECT_EQ(problem.m_aStartMaterial[SM_PIECES], 2);
    EXPECT_EQ(problem.m_aStartMaterial[SM_BLACK_QUEENS], 1); // from the board itself
}

} // namespace

}  // namespace chess_board_setup_test
