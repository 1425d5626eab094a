#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "chess/board/position_id.h"
#include "chess/board/setup.h"
#include "support/reference_attacks.h"

namespace chess_board_position_id_test {

namespace {

std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const NotationError& e) {
        return e.m_strMessage;
    }
    return "no error";
}

TEST(PositionId, KnownEncodings) {
    TStandaloneBoard b;
    SetupStartPosition(b);
    TChessboardId id;
    SetFromChessboard(id, b.m_aBoard);
    EXPECT_EQ(id.m_nBits, 192);
    EXPECT_EQ(ToAlphanum6(id).size(), 32u);

    uint8_t empty[64] = {};
    SetFromChessboard(id, empty);
    EXPECT_EQ(id.m_nBits, 64);
    EXPECT_EQ(ToAlphanum6(id), "00000000000");

    uint8_t king[64] = {WK};
    SetFromChessboard(id, king);
    EXPECT_EQ(id.m_nBits, 68);
    EXPECT_EQ(ToAlphanum6(id), "100000000000");
    EXPECT_EQ(GetCspdbFileName(id), "SolvedProblemsDB/100000000000..cspdb"); // no letters: an empty mask
    EXPECT_EQ(GetCpdbFileName(id), "SolvedProblemsDB/100000000000..cpdb");

    // A black king on a1: bit 1, then short code 1 (bits 1,0,0,0): 000011 = 3.
    uint8_t blackKing[64] = {BK};
    SetFromChessboard(id, blackKing);
    EXPECT_EQ(ToAlphanum6(id), "300000000000");
    // A white knight on a1 (short code 10 = 0101b): bits 1,0,1,0,1 -> 21 = 'l'.
    uint8_t knight[64] = {WN};
    SetFromChessboard(id, knight);
    EXPECT_EQ(ToAlphanum6(id), "l00000000000");
    EXPECT_EQ(GetCpdbFileName(id), "SolvedProblemsDB/l00000000000.0.cpdb");
}

TEST(PositionId, UpperCaseMask) {
    EXPECT_EQ(GetUpperCaseMask("12()"), "");
    EXPECT_EQ(GetUpperCaseMask("aB"), "2");
    EXPECT_EQ(GetUpperCaseMask("ABCDEF"), "v1");
    EXPECT_EQ(GetUpperCaseMask("x9Y"), "2");
    uint8_t bits[2] = {0xFF, 0x03};
    EXPECT_EQ(ToAlphanum5(bits, 10), "vv");
    EXPECT_EQ(ToAlphanum5(bits, 11), "vv0");
}

TEST(PositionId, TextToIdToBoardOnRandomPositions) {
    std::mt19937 rng(99);
    TStandaloneBoard b;
    SetupStartPosition(b);
    for (int n = 0; n < 200; ++n) {
        uint8_t squares[64];
        if (n == 0) std::memcpy(squares, b.m_aBoard, 64);
        else RandomSquares(rng, squares, 15, 15);
        TChessboardId id;
        SetFromChessboard(id, squares);
        std::string text = ToAlphanum6(id);
        TChessboardId back;
        ASSERT_TRUE(FromAlphanum6(back, text));
        EXPECT_EQ(back.m_nBits, int(6 * text.size()));
        uint8_t decoded[64];
        GetChessboard(back, decoded);
        ASSERT_EQ(0, std::memcmp(decoded, squares, 64)) << text;
        TStandaloneBoard target;
        ASSERT_TRUE(SetSquaresFromIdText(target, text));
        ASSERT_EQ(0, std::memcmp(target.m_aBoard, squares, 64));
        EXPECT_EQ(GetCspdbFileName(id), "SolvedProblemsDB/" + text + "." + GetUpperCaseMask(text) + ".cspdb");
    }
}

TEST(PositionId, Errors) {
    TChessboardId id;
    EXPECT_FALSE(FromAlphanum6(id, "0000-000000"));
    EXPECT_FALSE(FromAlphanum6(id, std::string(54, '0'))); // 324 bits
    EXPECT_TRUE(FromAlphanum6(id, std::string(53, '0')));
    uint8_t squares[64] = {0x43};
    EXPECT_EQ(ErrorOf([&] { SetFromChessboard(id, squares); }), "Unknown figure code");
    ASSERT_TRUE(FromAlphanum6(id, "0000000000")); // 60 bits: fewer than 64 squares
    EXPECT_EQ(ErrorOf([&] { GetChessboard(id, squares); }), "Wrong chessboard id");
    ASSERT_TRUE(FromAlphanum6(id, "p0000000000")); // 1 then short code 12
    EXPECT_EQ(ErrorOf([&] { GetChessboard(id, squares); }), "Unknown figure short code");
    id.Clear();
    for (int k = 0; k < TChessboardId::kMaxBits; ++k) id.AppendBit(k & 1);
    EXPECT_EQ(ErrorOf([&] { id.AppendBit(1); }), "Exception in TChessboardId");
    // A failed text leaves the board as it was.
    TStandaloneBoard b;
    SetupStartPosition(b);
    uint8_t before[64];
    std::memcpy(before, b.m_aBoard, 64);
    EXPECT_FALSE(SetSquaresFromIdText(b, "p0000000000"));
    EXPECT_FALSE(SetSquaresFromIdText(b, "1-"));
    EXPECT_FALSE(SetSquaresFromIdText(b, "10"));
    EXPECT_EQ(0, std::memcmp(before, b.m_aBoard, 64));
}

} // namespace

}  // namespace chess_board_position_id_test
