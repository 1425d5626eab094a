// The reduction to a global-register position against a register written by
// the test: queen and king against the bare king, every position stored with
// one mate distance.
#include "search/heuristics/pawns/global_register_reduction.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "globalreg/files/register_files.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "support/node_checks.h"
#include "support/register_store.h"

namespace search_heuristics_pawns_global_register_reduction_test {

namespace {

constexpr uint64_t kWhiteQueen = 2; // the key of king and queen against king

class ReductionToGlobalRegister : public testing::Test {
  protected:
    // Every position of the type mates in 2 * value - 1 plies.
    void WriteRegister(uint8_t value) {
        TGlobalRegister reg(kWhiteQueen);
        WriteBytes(reg.GetRegisterFileName(0, false, false),
                   PlainRegisterData(reg.CountPositionsOfType(), REGISTER_FLAG_PAWNS48, value));
    }
    // Five plies left; the black pawn on a3 is far from both kings' lines.
    bool Reduce(const char* fen) {
        TStandaloneBoard root;
        SetRootFromFEN(root, fen, 5);
        TChessboard copy = root;
        const bool cut = ReduceToGlobalRegisterPosition(copy);
        flags = copy.m_nFlags112;
        blackPawns = copy.m_aPieceCounts[CNT_BP];
        return cut;
    }

    TRegisterFolder folder;
    uint16_t flags = 0;
    int blackPawns = 0;
};

TEST_F(ReductionToGlobalRegister, MateWithinThePliesLeftPlusTwoIsNoCut) {
    WriteRegister(4); // mate in 7 plies = 5 + 2
    EXPECT_FALSE(Reduce("8/8/8/4k3/8/p7/8/3Q3K w - - 0 1"));
    EXPECT_TRUE(flags & 0x800);
    EXPECT_EQ(blackPawns, 0);
}

TEST_F(ReductionToGlobalRegister, MateBeyondThePliesLeftPlusTwoIsACut) {
    WriteRegister(5); // mate in 9 plies = 5 + 4
    EXPECT_TRUE(Reduce("8/8/8/4k3/8/p7/8/3Q3K w - - 0 1"));
}

TEST_F(ReductionToGlobalRegister, WhitePawnOrPawnsThatMatterMeanNoReduction) {
    WriteRegister(5);
    EXPECT_FALSE(Reduce("8/8/8/4k3/8/p7/7P/3Q3K w - - 0 1")); // a white pawn
    EXPECT_EQ(blackPawns, 1);
    EXPECT_FALSE(Reduce("8/8/8/4k3/3p4/8/8/3Q3K w - - 0 1")); // two steps from the king: stays
    EXPECT_EQ(blackPawns, 1);
}

TEST_F(ReductionToGlobalRegister, NoRegisterFileClearsTheMark) {
    EXPECT_FALSE(Reduce("8/8/8/4k3/8/p7/8/3Q3K w - - 0 1"));
    EXPECT_FALSE(flags & 0x800);
}

TEST(StalemateInOne, QueenMoveThatStalematesTheCorneredKing) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", 5);
    EXPECT_TRUE(CanWhiteStalemateInOne(b)); // Qc7
    SetRootFromFEN(b, "8/8/8/4k3/8/8/8/2Q4K w - - 0 1", 5);
    EXPECT_FALSE(CanWhiteStalemateInOne(b));
}

TEST(StalemateInOne, PinOfTheLastFreeBlackMan) {
    // Bf3 pins the knight on b7 to its king, which has no square left.
    TStandaloneBoard b;
    SetRootFromFEN(b, "k1K5/1n6/1P6/8/8/8/8/3B4 w - - 0 1", 5);
    EXPECT_TRUE(CanWhiteStalemateInOne(b));
    // With the bishop on the other colour no pin is at hand.
    SetRootFromFEN(b, "k1K5/1n6/1P6/8/8/8/8/2B5 w - - 0 1", 5);
    EXPECT_FALSE(CanWhiteStalemateInOne(b));
}

TEST(StalemateInOne, FilePinOfAPawnMarkedAsBlocked) {
    // The bishop c8 is pinned by Re8 and the king has no square, so only the
    // pawn a6 can move. Marked as blocked it can only take on b5, which Ra1
    // pins it against; a pawn free to push still has a5 after any move.
    TStandaloneBoard b;
    SetRootFromFEN(b, "k1b1R3/2K5/p7/1N6/8/8/8/7R w - - 0 1", 5);
    EXPECT_FALSE(CanWhiteStalemateInOne(b));
    b.m_aBoard[40] = BP | BLOCKED_PAWN_MARK;
    EXPECT_TRUE(CanWhiteStalemateInOne(b));
}

} // namespace

}  // namespace search_heuristics_pawns_global_register_reduction_test
