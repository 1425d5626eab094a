// The end of a move of the endgame scoring pass: the score byte, the
// reduction that the no-move table's answer gives, and the table's probe and
// its once-per-process load.
#include "search/ordering/endgame/endgame_final_byte.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "chess/board/search_data.h"
#include "globalreg/files/register_files.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/types/position_types.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "support/board_builder.h"
#include "support/register_store.h"
#include "support/search_fixture.h"

namespace search_ordering_endgame_endgame_final_byte_test {

namespace {

TEST(EndgameFinalByte, CombinesScoresAndClamps) {
    struct Case {
        int coarse, fine;
        bool hint;
        int tablebase;
        int expected;
    } cases[] = {
        {0, 0, false, 255, 0},
        {2, -3, false, 255, 5},     // one coarse unit weighs four
        {2, -3, true, 255, 6},      // the hint adds one
        {2, -3, false, 5, 5},       // a tablebase byte of 5 changes nothing
        {2, -3, false, 9, 9},       // ... 9 adds 4
        {2, -3, false, 0, 0},       // ... 0 takes 5 off
        {-40, 0, false, 255, -127}, // -160 is clamped
        {40, 0, false, 255, 125},   // 160 is clamped below the reserved 126 and 127
        {31, 3, false, 255, 125},   // 127
        {-32, 1, false, 255, -127}, // -127 stays
        {0, 127, true, 255, -128 + 1}, // the hint's addition wraps in the fine byte: -128 is clamped to -127
    };
    for (const Case& c : cases) {
        const int8_t byte = EndgameFinalByte(int8_t(c.coarse), int8_t(c.fine), c.hint, c.tablebase);
        EXPECT_EQ(byte, c.expected) << c.coarse << " " << c.fine << " " << c.hint << " " << c.tablebase;
    }
}

TEST(NoMoveReduction, FallsFromHundredToTwentyAndStays) {
    struct Case {
        unsigned longest;
        int reduction;
    } cases[] = {{0, 100}, {1, 100}, {2, 97}, {3, 97}, {4, 94}, {56, 20}, {57, 20}, {80, 20}, {0xFFFF, 20}};
    for (const Case& c : cases)
        EXPECT_EQ(NoMoveReduction(uint16_t(c.longest)), c.reduction) << c.longest;
    // Never rising, and only by 2 or 3 per step of k.
    for (unsigned k = 1; k <= 28; ++k) {
        const int step = NoMoveReduction(uint16_t(2 * (k - 1))) - NoMoveReduction(uint16_t(2 * k));
        EXPECT_TRUE(step == 2 || step == 3) << k;
    }
}

TEST(NoMoveReduction, SplitTakesExactlyTheReductionOffTheScore) {
    for (int reduction : {20, 31, 47, 94, 97, 100, 130, 200}) {
        for (int start : {-5, 0, 7}) {
            int8_t coarse = int8_t(start), fine = int8_t(-start);
            SubtractFromScores(reduction, coarse, fine);
            EXPECT_EQ(4 * coarse + fine, 4 * start - start - reduction) << reduction << " " << start;
        }
    }
}

TEST(IsPassedWhitePawnBelow, FirstPawnDownTheFile) {
    struct Case {
        const char* pieces;
        const char* square;
        bool expected;
    } cases[] = {
        {"Ka1 kh8 Pe2", "e5", true},
        {"Ka1 kh8 Pe2 pd6", "e5", false},     // a black pawn on the next file stops it
        {"Ka1 kh8 Pe2 pd7", "e5", false},     // up to the seventh rank
        {"Ka1 kh8 Pe2 pe4", "e5", false},     // a black pawn is met first
        {"Ka1 kh8 Pe3 pf4 Pe2", "e5", false}, // both white pawns can be stopped
        {"Ka1 kh8 Pe3 ph4", "e5", true},
        {"Ka1 kh8 Pe1", "e5", false},         // the first rank ends the walk
        {"Ka1 kh8 Pe2", "e2", false},
        {"Ka1 kh8 Pe2", "e3", true},
    };
    for (const Case& c : cases) {
        const TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(IsPassedWhitePawnBelow(b, Sq(c.square)), c.expected) << c.pieces << " " << c.square;
    }
    EXPECT_FALSE(IsPassedWhitePawnBelow(BoardWithPieces("Ka1 kh8 Pe2"), 200));
}

// The no-move table and the plain register of king and pawn against king in
// a folder of their own. Every test starts with the table forgotten.
class NoMoveTable : public testing::Test {
  protected:
    NoMoveTable() { ResetNoMoveTableForTests(); }
    ~NoMoveTable() override { ResetNoMoveTableForTests(); }

    // The position after Ra1-a2 (4 plies left): with the rook taken off, the
    // black king's eight steps lead to positions of king and pawn against king.
    TChessboard& Probed() {
        TChessboard& root = f.SetRoot("8/8/8/2k5/8/8/4P3/R6K w - - 0 1", 5);
        return f.Play(root, "a1a2");
    }
    // The type key of the probe's replies.
    uint64_t ReplyKey() {
        TChessboard& p = Probed();
        TChessboard& reply = f.Play(p, "c5c4");
        reply.m_aBoard[Sq("a2")] = EMPTY;
        reply.m_aPieceCounts[CNT_WR] = 0;
        return GetPosTypeKey(reply);
    }
    void WritePlainRegister(uint64_t key) {
        TGlobalRegister reg(key);
        WriteBytes(reg.GetRegisterFileName(0, false, false),
                   PlainRegisterData(reg.CountPositionsOfType(), REGISTER_FLAG_PAWNS48, 1));
    }
    void WriteTable(uint64_t key, uint8_t fill, const std::vector<std::pair<uint64_t, uint8_t>>& values = {}) {
        TGlobalRegister reg(key);
        std::filesystem::create_directories(folder.Path("CustomPrecalc"));
        const std::vector<uint8_t> data =
            PlainRegisterData(reg.CountPositionsOfType(), REGISTER_FLAG_PAWNS48, fill, values);
        ASSERT_TRUE(WriteCompressedFile(data.data(), data.size(), folder.Path(NoMoveTableFileName())));
    }
    uint16_t Probe() {
        TChessboard& p = Probed();
        const TChessboard before = p;
        const uint16_t j = LookupNoMovePrecalc(p);
        EXPECT_EQ(std::memcmp(&before, &p, sizeof p), 0);
        return j;
    }

    TRegisterFolder folder;
    TSearchFixture f;
};

TEST_F(NoMoveTable, LongestReplyWithinThePlies) {
    const uint64_t key = ReplyKey();
    WritePlainRegister(key);
    // Stored value v means 2v - 1 plies; 255 no answer, 0 no mate. Four plies
    // are left, so answers up to 6 plies count.
    struct Case {
        uint8_t fill;
        uint16_t expected;
    } cases[] = {{255, 1}, {1, 1}, {2, 3}, {3, 5}, {4, 0}, {0, 0}};
    for (const Case& c : cases) {
        ResetNoMoveTableForTests();
        WriteTable(key, c.fill);
        EXPECT_EQ(Probe(), c.expected) << int(c.fill);
        EXPECT_FALSE(HasNoMoveTableLoadFailed());
        EXPECT_EQ(NoMoveTableLoadAttempts(), 1);
        // The load leaves no booking of the type behind.
        EXPECT_FALSE(IsRegisterLoadInProgress(key));
    }
}

TEST_F(NoMoveTable, OneReplyDecides) {
    const uint64_t key = ReplyKey();
    WritePlainRegister(key);
    TGlobalRegister reg(key);
    TChessboard& p = Probed();
    TChessboard& reply = f.Play(p, "c5d6");
    reply.m_aBoard[Sq("a2")] = EMPTY;
    reply.m_aPieceCounts[CNT_WR] = 0;
    const uint64_t index = reg.GetIndexOfPosition(reply);
    ASSERT_NE(index, kNoPositionIndex);

    // Unknown answers of the other replies neither fail nor raise the result.
    WriteTable(key, 255, {{index, 3}});
    EXPECT_EQ(Probe(), 5);
    // One reply longer than the plies left plus two fails the whole probe.
    ResetNoMoveTableForTests();
    WriteTable(key, 2, {{index, 4}});
    EXPECT_EQ(Probe(), 0);
}

TEST_F(NoMoveTable, MissingFileFailsOnceForGood) {
    const uint64_t key = ReplyKey();
    WritePlainRegister(key);
    EXPECT_EQ(Probe(), 0);
    EXPECT_TRUE(HasNoMoveTableLoadFailed());
    EXPECT_EQ(NoMoveTableLoadAttempts(), 1);
    // A file that turns up later is never read.
    WriteTable(key, 2);
    EXPECT_EQ(Probe(), 0);
    EXPECT_EQ(NoMoveTableLoadAttempts(), 1);
}

TEST_F(NoMoveTable, PositionsOfAnotherTypeAreNotLookedUp) {
    const uint64_t key = ReplyKey();
    WritePlainRegister(key);
    WriteTable(key, 2);
    EXPECT_EQ(Probe(), 3);
    // Two white pawns: the replies are of another type than the loaded table.
    TChessboard& root = f.SetRoot("8/8/8/2k5/8/8/4PP2/R6K w - - 0 1", 5);
    TChessboard& p = f.Play(root, "a1a2");
    TChessboard& reply = f.Play(p, "c5c4");
    reply.m_aBoard[Sq("a2")] = EMPTY;
    reply.m_aPieceCounts[CNT_WR] = 0;
    const uint64_t other = GetPosTypeKey(reply);
    ASSERT_NE(other, key);
    WritePlainRegister(other);
    TChessboard& q = f.Play(root, "a1a2");
    EXPECT_EQ(LookupNoMovePrecalc(q), 0);
}

// The rule itself: only king moves and pawn moves in a race, the reduction
// split over the two scores, and the king's bonus for a passed pawn below it.
TEST_F(NoMoveTable, RuleScoresKingMovesOfTheRace) {
    const uint64_t key = ReplyKey();
    WritePlainRegister(key);
    WriteTable(key, 2); // every reply 3 plies: k = 1, reduction 97
    struct Case {
        const char* fen;
        const char* move;
        const char* freePawn;
        bool tableSwitch;
        int change; // of 4 x coarse + fine
        const char* why;
    } cases[] = {
        {"8/2k5/8/4P3/8/8/8/R6K w - - 0 1", "h1g1", "e5", true, -97, "a king move of the race"},
        {"8/2k5/8/4P3/8/8/8/R6K w - - 0 1", "h1g1", "e5", false, 0, "the switch is off"},
        {"8/2k5/8/4P3/8/8/8/R6K w - - 0 1", "a1a2", "e5", true, 0, "a rook move is not probed"},
        {"8/8/8/4P3/2k5/8/8/R6K w - - 0 1", "h1g1", "e5", true, 0, "the black king is too low for the race"},
        {"8/2k5/8/4P3/8/8/8/R6K w - - 0 1", "h1g1", nullptr, true, 0, "no free pawn"},
        {"8/k7/3K4/4P3/8/8/8/7R w - - 0 1", "d6e6", "e5", true, -97 + 8,
         "the king steps in front of its passed pawn, the black king below the eighth rank"},
    };
    for (const Case& c : cases) {
        TChessboard& node = f.SetRoot(c.fen, 5);
        WhiteMoveSortFacts facts;
        facts.bNoMoveTableSwitch = c.tableSwitch;
        TEndgamePathFacts e;
        e.chFreeWhitePawn = c.freePawn ? uint8_t(Sq(c.freePawn)) : 0xFF;
        TEndgamePassFacts pass;
        TEndgameMoveScore m;
        m.move = MoveFromUci(c.move);
        m.chMovingPiece = node.m_aBoard[m.move.from];
        m.pChild = &f.Play(node, c.move);
        m.nCoarseScore = 1;
        m.nFineScore = -2;
        ApplyNoMoveTableRule(node, facts, e, pass, m);
        EXPECT_EQ(4 * m.nCoarseScore + m.nFineScore, 4 - 2 + c.change) << c.why;
    }
}

} // namespace

}  // namespace search_ordering_endgame_endgame_final_byte_test
