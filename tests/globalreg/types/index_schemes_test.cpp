// The index schemes are part of the data files' format: these cases fix it.
#include <gtest/gtest.h>

#include <random>

#include "globalreg/store/global_register.h"
#include "globalreg/types/position_types.h"
#include "support/board_builder.h"

namespace globalreg_types_index_schemes_test {

namespace {

uint64_t IndexOf(const TGlobalRegister& reg, const std::string& pieces) {
    return reg.GetIndexOfPosition(BoardWithPieces(pieces));
}

TEST(IndexSchemes, PawnlessSymmetriesAndFormula) {
    TGlobalRegister q(2);
    // White king e1 is the mirror of d1 (triangle number 3).
    const uint64_t d1 = IndexOf(q, "Kd1 Qc3 kf7");
    EXPECT_EQ(IndexOf(q, "Ke1 Qf3 kc7"), d1);
    EXPECT_EQ(d1, (uint64_t(Sq("c3")) * 64 + uint64_t(Sq("f7"))) * 10 + 3);
    // b2 stays (no transposition), b3 is transposed to c2 (number 5).
    EXPECT_EQ(IndexOf(q, "Kb2 Qa1 kg7") % 10, 4u);
    const uint64_t b3 = IndexOf(q, "Kb3 Qa1 kg7");
    EXPECT_EQ(b3 % 10, 5u);
    EXPECT_EQ(b3, (uint64_t(Sq("a1")) * 64 + uint64_t(Sq("g7"))) * 10 + 5);
    // All eight symmetric images share one index.
    EXPECT_EQ(IndexOf(q, "Kg6 Qh8 kb2"), b3);
    EXPECT_EQ(IndexOf(q, "Kc7 Qa8 kg2"), b3);
}

TEST(IndexSchemes, PawnsMirrorFilesOnly) {
    TGlobalRegister p(2 * 0x5);
    EXPECT_EQ(IndexOf(p, "Ka1 Pa2 kh8"), uint64_t(Sq("h8")) * 32);
    EXPECT_EQ(IndexOf(p, "Ka1 Ph7 kh8") >> 11, 47u);
    EXPECT_EQ(IndexOf(p, "Ke1 Pe2 ka8"), IndexOf(p, "Kd1 Pd2 kh8"));
    EXPECT_NE(IndexOf(p, "Kd8 Pd2 kh1"), IndexOf(p, "Kd1 Pd7 kh8")); // no rank mirror with pawns
    // A board without the type's men has no index.
    EXPECT_EQ(IndexOf(p, "Ka1 kh8"), kNoPositionIndex);
}

// Every index below the count that decodes to a position maps back to itself.
void ExpectEveryIndexRoundTrips(const TGlobalRegister& reg) {
    TChessboard b{};
    InitNewBoardFields(b);
    InitForGenerator(b, reg.m_sPosType);
    uint64_t accepted = 0;
    for (uint64_t i = 0; i < reg.CountPositionsOfType(); ++i) {
        const bool ok = reg.m_bHasPawns ? reg.SetPositionFromIndexWithPawns(i, b)
                                        : reg.SetPositionFromIndexWithoutPawns(i, b);
        if (!ok) continue;
        ++accepted;
        if (reg.GetIndexOfPosition(b) != i) FAIL() << reg.m_sPosType << " index " << i;
    }
    EXPECT_GT(accepted, reg.CountPositionsOfType() / 2);
}

TEST(IndexSchemes, EveryIndexOfOneManTypesRoundTrips) {
    ExpectEveryIndexRoundTrips(TGlobalRegister(2));       // Q
    ExpectEveryIndexRoundTrips(TGlobalRegister(2 * 0x2)); // R
    ExpectEveryIndexRoundTrips(TGlobalRegister(2 * 0x5)); // P
    ExpectEveryIndexRoundTrips(TGlobalRegister(2 * 0xA)); // p
}

TEST(IndexSchemes, IndexZeroIsNeverAPosition) {
    TChessboard b{};
    InitNewBoardFields(b);
    EXPECT_FALSE(TGlobalRegister(2).SetPositionFromIndexWithoutPawns(0, b));
    EXPECT_FALSE(TGlobalRegister(2 * 0x5).SetPositionFromIndexWithPawns(0, b));
}

TEST(IndexSchemes, PawnsNeverOnTheFirstOrEighthRank) {
    TGlobalRegister p(2 * 0x5);
    TChessboard b{};
    InitNewBoardFields(b);
    for (uint64_t i = 0; i < p.CountPositionsOfType(); ++i) {
        if (!p.SetPositionFromIndexWithPawns(i, b)) continue;
        for (int f = 0; f < 8; ++f)
            if (b.m_aBoard[f] == WP || b.m_aBoard[56 + f] == WP) FAIL() << "index " << i;
    }
}

TEST(IndexSchemes, LikeMenBelowSixMenAreSeparateDigits) {
    TGlobalRegister rr(2 * 0x22);
    EXPECT_FALSE(rr.InitCombinationMappings());
    // The first letter takes the lower square.
    const uint64_t index = IndexOf(rr, "Ka1 Rc3 Rf5 kh8");
    EXPECT_EQ(index / 10 / 64, uint64_t(Sq("c3")) * 64 + uint64_t(Sq("f5")));
}

// Six men or more: a run of like men is one digit, the rank of its squares.
TEST(IndexSchemes, RunsOfLikeMenAreCombinations) {
    TGlobalRegister reg(2 * 0x2269); // RRqn
    ASSERT_TRUE(reg.InitCombinationMappings());
    reg.m_bCombinations = 1;
    reg.ComputeStrides();
    ASSERT_TRUE(reg.m_apMapping[0]);
    EXPECT_EQ(reg.m_anGroupCount[0], 2016u);
    EXPECT_EQ(reg.CountPositionsOfType(), uint64_t(10) * 64 * 2016 * 64 * 64);
    EXPECT_EQ(reg.m_anStride[0], uint64_t(10) * 64 * 64 * 64);
    // The board turned by half a turn gives the same index, whichever rook
    // comes first on it.
    const uint64_t index = IndexOf(reg, "Kb1 Ra5 Rh2 kf8 qd4 ne6");
    EXPECT_EQ(IndexOf(reg, "Kg8 Rh4 Ra7 kc1 qe5 nd3"), index);
    TChessboard b{};
    InitNewBoardFields(b);
    std::mt19937_64 random(7);
    int accepted = 0;
    for (int n = 0; n < 20000; ++n) {
        const uint64_t i = random() % reg.CountPositionsOfType();
        if (!reg.SetPositionFromIndexWithoutPawns(i, b)) continue;
        ++accepted;
        const int kf = b.m_chWhiteKingFile, kr = b.m_chWhiteKingRank;
        if (kr > kf) continue; // off the reduced region only where the king sits on the diagonal
        if (reg.GetIndexOfPosition(b) != i) FAIL() << "index " << i;
    }
    EXPECT_GT(accepted, 5000);
}

TEST(IndexSchemes, CustomTypePawnRadixStopsAtAFixedSquare) {
    TChessboard b{};
    InitNewBoardFields(b);
    PlacePieces(b, "Kg1 Qd1 Nc4 ke8 pc6");
    SquareList64 fixed{};
    fixed.Add(uint8_t(Sq("g1")));
    fixed.Add(uint8_t(Sq("c4")));
    const std::set<uint8_t> squares = {uint8_t(Sq("g1")), uint8_t(Sq("c4"))};
    TGlobalRegister reg(GetCustomPosTypeKey(b, fixed, SquareList64{}), b, squares);
    EXPECT_EQ(reg.m_sPosType, "Qkp(c7)+Kg1+Nc4");
    EXPECT_EQ(reg.m_bBitMode, 0);
    EXPECT_EQ(reg.GetNumberOfMen(), 5);
    // The pawn from c7 reaches c6 and c5 before the fixed knight: radix 3.
    EXPECT_EQ(reg.CountPositionsOfType(), 62u * 62 * 3);
    const uint64_t c6 = reg.GetIndexOfPosition(b);
    EXPECT_EQ(c6 % 3, 1u);
    EXPECT_EQ(reg.m_pSquareRemap[Sq("c4")], 255);
    TChessboard decoded{};
    InitNewBoardFields(decoded);
    ASSERT_TRUE(reg.SetCustomPositionFromIndex(c6, decoded));
    EXPECT_EQ(reg.GetIndexOfPosition(decoded), c6);
    EXPECT_EQ(decoded.m_aBoard[Sq("c6")], BP);
    EXPECT_EQ(decoded.m_aBoard[Sq("c4")], WN);
}

} // namespace

}  // namespace globalreg_types_index_schemes_test
