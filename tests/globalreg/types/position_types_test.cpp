#include "globalreg/types/position_types.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "chess/board/search_data.h"
#include "globalreg/store/global_register.h"
#include "support/board_builder.h"

namespace globalreg_types_position_types_test {

namespace {

SquareList64 List(std::initializer_list<const char*> squares) {
    SquareList64 list{};
    for (const char* s : squares)
        list.Add(uint8_t(Sq(s)));
    return list;
}

TEST(PositionTypes, KeysAndTexts) {
    const TChessboard kqk = BoardWithPieces("Ke1 Qd1 ke8");
    EXPECT_EQ(GetPosTypeKey(kqk), 2u);
    EXPECT_EQ(GetPosTypeText(kqk), "Q");
    const TChessboard krpkp = BoardWithPieces("Ke1 Ra1 Pb2 ke8 pb7");
    EXPECT_EQ(GetPosTypeKey(krpkp), 0x4B4u);
    EXPECT_EQ(GetPosTypeText(krpkp), "RPp");
    EXPECT_EQ(PosTypeTextFromKey(0x4B4), "RPp");
    EXPECT_EQ(PosTypeTextFromKey(2), "Q");
    EXPECT_EQ(PosTypeTextFromKey(0), "");
    // Six men besides the kings have no plain key.
    EXPECT_EQ(GetPosTypeKey(BoardWithPieces("Ke1 Ra1 Rb1 Pc2 ke8 pa7 pb7 nh8")), 0u);
    EXPECT_EQ(GetPosTypeKey(BoardWithPieces("Ke1 ke8")), 0u);
}

TEST(PositionTypes, TextOperations) {
    EXPECT_EQ(RemoveFromPosType("RPp", 'P'), "Rp");
    EXPECT_THROW(RemoveFromPosType("RPp", 'Q'), std::runtime_error);
    EXPECT_EQ(GetIndexToRemoveToObtainOtherPosType("RPp", "Rp"), 1);
    EXPECT_EQ(GetIndexToRemoveToObtainOtherPosType("RPp", "Qp"), -1);
    EXPECT_THROW(GetIndexToRemoveToObtainOtherPosType("RPp", "Rpp"), std::runtime_error);
    try {
        RemoveFromPosType("Rp", 'n');
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error in RemoveFromPosType: pos.type Rp does not contain n");
    }
}

TEST(PositionTypes, CountOfPositions) {
    EXPECT_EQ(TGlobalRegister(2).CountPositionsOfType(), 40960u);          // Q: 10 x 64 x 64
    EXPECT_EQ(TGlobalRegister(2 * 0x5).CountPositionsOfType(), 98304u);    // P: 32 x 64 x 48
    EXPECT_EQ(TGlobalRegister(2 * 0x55).CountPositionsOfType(), 4718592u); // PP: 32 x 64 x 48 x 48
    TGlobalRegister p(2 * 0x5);
    p.m_bPawns48 = 0; // an old file numbering pawns over the whole board
    EXPECT_EQ(p.CountPositionsOfType(), 131072u);
    EXPECT_EQ(TGlobalRegister(2).GetNumberOfMen(), 3);
}

TEST(PositionTypes, TwoBitModeFromSixMenOn) {
    EXPECT_EQ(TGlobalRegister(2 * 0x1234).m_bBitMode, 1); // QRBN: 6 men
    EXPECT_EQ(TGlobalRegister(2 * 0x123).m_bBitMode, 0);  // 5 men
    EXPECT_EQ(TGlobalRegister(2 * 0x1234).m_sPosType, "QRBN");
    EXPECT_EQ(TGlobalRegister(2 * 0x1234).GetNumberOfMen(), 6);
}

TEST(PositionTypes, PromotionKeys) {
    // A white pawn on the eighth rank: X after the white letters.
    EXPECT_EQ(PosTypeTextFromKey(GetPromotionPosTypeKey(BoardWithPieces("Ke1 Ra1 Pc8 ke6 pb4"))), "RXp");
    EXPECT_EQ(PosTypeTextFromKey(GetPromotionPosTypeKey(BoardWithPieces("Ke1 Ra1 ke6 pb1"))), "Rx");
    EXPECT_THROW(GetPromotionPosTypeKey(BoardWithPieces("Ke1 Ra1 ke6 pb4")), ChessException);
    EXPECT_THROW(GetPromotionPosTypeKey(BoardWithPieces("Ke1 Pa1 Pc8 ke6")), ChessException);
    EXPECT_THROW(GetPromotionPosTypeKey(BoardWithPieces("Ke1 Pc8 pb1 ke6")), ChessException);
    try {
        GetPromotionPosTypeKey(BoardWithPieces("Ke1 Pc8 ke6 pb8"));
        ADD_FAILURE();
    } catch (const ChessException& e) {
        EXPECT_EQ(e.m_strMessage, "Black pawn cannot be located on 8th line");
    }
}

TEST(PositionTypes, GeneratorBoardCounts) {
    TChessboard b{};
    InitNewBoardFields(b);
    InitForGenerator(b, "RRqn");
    EXPECT_EQ(b.m_aPieceCounts[CNT_WR], 2);
    EXPECT_EQ(b.m_aPieceCounts[CNT_BQ], 1);
    EXPECT_EQ(b.m_bSlotsComplete, 1);
    InitForGenerator(b, "RRR");
    EXPECT_EQ(b.m_bSlotsComplete, 0);
    EXPECT_THROW(InitForGenerator(b, "Kq"), NotationError);
}

// The blockade of the custom types: fixed men are part of the type, free
// black pawns carry their start squares.
TEST(PositionTypes, CustomTypeNameAndKey) {
    const TChessboard b = BoardWithPieces("Kg1 Qd1 Pa3 Pb4 ke8 pc7 pd6 pa4 pb5");
    const SquareList64 fixed = List({"g1", "a3", "b4", "a4", "b5"});
    // The pawn on d6 could have come from d7.
    EXPECT_EQ(GetPosTypeName(b, fixed, false), "Qkp(c7)p(d7)+Kg1+Pa3b4+pa4b5");
    EXPECT_EQ(GetPosTypeName(b, fixed, true), "Qkpp+Kg1+Pa3b4+pa4b5");
    const uint64_t key = GetCustomPosTypeKey(b, fixed, List({"a4"}));
    EXPECT_EQ(key & 1, 1u);
    EXPECT_NE(key, GetCustomPosTypeKey(b, fixed, List({})));
    // More than seven free men: no key.
    const TChessboard crowded = BoardWithPieces("Ke1 Qd1 Ra1 Rb1 Nc1 ke8 pa7 pb7 pc7 pd7");
    EXPECT_EQ(GetCustomPosTypeKey(crowded, List({}), List({})), 0u);
    EXPECT_NE(GetCustomPosTypeKey(crowded, List({"a1", "b1", "c1"}), List({})), 0u);
}

TEST(PositionTypes, FreeBlackPawnStartSquares) {
    // A pawn on its seventh rank starts there; two pawns of one file start on
    // different squares because the start list is shared.
    const TChessboard b = BoardWithPieces("Ke1 Qd1 ke8 pc7 pf5 pf4");
    SquareList64 starts{};
    const SquareList64 none{};
    EXPECT_EQ(GetBlackPawnStartRank(uint8_t(Sq("c7")), b, none, starts), 6);
    EXPECT_EQ(GetBlackPawnStartRank(uint8_t(Sq("f5")), b, none, starts), 6);
    EXPECT_EQ(GetBlackPawnStartRank(uint8_t(Sq("f4")), b, none, starts), 5);
    // A fixed square above the pawn stops the walk.
    SquareList64 fresh{};
    EXPECT_EQ(GetBlackPawnStartRank(uint8_t(Sq("f4")), b, List({"f6"}), fresh), 4);
}

TEST(PositionTypes, SingleQueenFormGivesTheCustomKeyBelowTheRoot) {
    TStandaloneBoard b;
    PlacePieces(b, "Kg1 Qd1 Pa3 Pb4 ke8 pa4 pb5 ra7 rb7");
    b.m_nPlies = 9;
    b.m_nRootPlies = 11;
    SquareList64 fixed{}, held{};
    EXPECT_EQ(GetGlobalRegisterKey(b, fixed, held), 0u); // seven men, no single-queen form, not the root
    b.m_pSearchData->m_bSingleQueenPending = 0;
    EXPECT_EQ(GetGlobalRegisterKey(b, fixed, held) & 1, 1u);
    EXPECT_GT(fixed.Count(), 0);
    EXPECT_FALSE(fixed.Contains(uint8_t(Sq("d1"))));
    EXPECT_FALSE(fixed.Contains(uint8_t(Sq("e8"))));
}

} // namespace

}  // namespace globalreg_types_position_types_test
