#include "solver/measures/black_mobility.h"

#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace solver_measures_black_mobility_test {

namespace {

// Back rank: every move of the knight and of the d-pawn lets Re8 mate; Kf8
// and the steps of the king's pawns do not.
constexpr const char* kBackRank = "1n4k1/3p1ppp/8/8/8/8/8/4R1K1 b - - 0 1";

TEST(BlackMobility, MovesThatAllowMateInOneDoNotCount) {
    TStandaloneBoard b;
    SetRootFromFEN(b, kBackRank, 10);
    uint8_t before[64];
    std::memcpy(before, b.m_aBoard, 64);
    SquareList23 mobile{};
    EXPECT_EQ(CountMobileBlackMen(b, mobile), 4);
    ASSERT_EQ(mobile.Count(), 4);
    EXPECT_EQ(mobile[0], Sq("f7"));
    EXPECT_EQ(mobile[1], Sq("g7"));
    EXPECT_EQ(mobile[2], Sq("h7"));
    EXPECT_EQ(mobile[3], Sq("g8"));
    EXPECT_FALSE(mobile.Contains(uint8_t(Sq("b8"))));
    EXPECT_FALSE(mobile.Contains(uint8_t(Sq("d7"))));
    EXPECT_EQ(CountBlackPiecesWithoutMateInOne(b), 1);     // the king
    EXPECT_EQ(CountFreeBlackPiecesWithoutMateInOne(b), 1); // the king
    EXPECT_EQ(HasFreeBlackOfficerMove(b), 1);              // knight moves give no check
    EXPECT_EQ(HasBlackOfficerWithoutMateInFour(b), 0);
    EXPECT_EQ(std::memcmp(before, b.m_aBoard, 64), 0);
    EXPECT_EQ(CompareWithRecount(b), "");

    // A bishop that can reach f8 holds the back rank, so the knight's moves
    // no longer allow mate either.
    SetRootFromFEN(b, "1n4k1/3p1ppp/8/8/8/b7/8/4R1K1 b - - 0 1", 10);
    EXPECT_EQ(CountBlackPiecesWithoutMateInOne(b), 3);
    EXPECT_EQ(HasBlackOfficerWithoutMateInFour(b), 1);
}

TEST(BlackMobility, WhiteToMovePassesFirst) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "1n4k1/3p1ppp/8/8/8/8/8/4R1K1 w - - 0 1", 11);
    SquareList23 mobile{};
    EXPECT_EQ(CountMobileBlackMen(b, mobile), 4);
    EXPECT_EQ(CountBlackPiecesWithoutMateInOne(b), 1);
    EXPECT_EQ(CountFreeBlackPiecesWithoutMateInOne(b), 1);
    EXPECT_EQ(HasBlackOfficerWithoutMateInFour(b), 0);
    EXPECT_EQ(b.m_nPlies, 11);
    // The pass record (10 plies) clears the depth words of its own line.
    b.m_pSearchData->m_aDepthMark[11] = 5;
    b.m_pSearchData->m_aDepthMark[10] = 5;
    HasFreeBlackOfficerMove(b);
    EXPECT_EQ(b.m_pSearchData->m_aDepthMark[11], 0);
    EXPECT_EQ(b.m_pSearchData->m_aDepthMark[10], 0);

    // White in check passes: the checking bishop counts, and so does every
    // other man with a legal move, the knight and the d-pawn included.
    SetRootFromFEN(b, "1n4k1/3p1ppp/8/2b5/8/8/8/4R1K1 w - - 0 1", 11);
    ASSERT_EQ(b.m_chWhiteCheck, Sq("c5"));
    mobile.Clear();
    EXPECT_EQ(CountMobileBlackMen(b, mobile), 7);
    EXPECT_TRUE(mobile.Contains(uint8_t(Sq("b8"))));
    EXPECT_TRUE(mobile.Contains(uint8_t(Sq("d7"))));
    EXPECT_TRUE(mobile.Contains(uint8_t(Sq("c5"))));
    EXPECT_EQ(CountBlackPiecesWithoutMateInOne(b), 3);
}

TEST(BlackMobility, MobileListKeepsItsSquaresAndCountsAManOnce) {
    TStandaloneBoard b;
    SetRootFromFEN(b, kBackRank, 10);
    SquareList23 mobile{};
    mobile.Add(uint8_t(Sq("c2")));
    mobile.Add(uint8_t(Sq("g7")));
    EXPECT_EQ(CountMobileBlackMen(b, mobile), 4);
    ASSERT_EQ(mobile.Count(), 5);
    EXPECT_EQ(mobile[0], Sq("c2"));
    EXPECT_EQ(mobile[1], Sq("g7"));
    EXPECT_EQ(mobile[2], Sq("f7"));
    EXPECT_EQ(mobile[3], Sq("h7"));
    EXPECT_EQ(mobile[4], Sq("g8"));
}

TEST(BlackMobility, OfficersWhoseMovesAllHangAreDoubtful) {
    struct Case {
        const char* fen;
        int freeOfficer;
        int freeWithoutMateInOne; // the king's quiet moves count as well
    };
    const Case cases[] = {
        // Both steps of the a1 knight land on the d1 bishop's diagonal.
        {"7k/8/8/8/8/8/8/n2B3K b - - 0 1", 0, 1},     // one doubtful officer is forgiven
        {"n2B3k/8/8/8/8/8/8/n2B3K b - - 0 1", 1, 2},  // a second one counts
        // Every knight move checks the king on d4, but White wins the knight
        // on neither square: the checks are free moves.
        {"7k/8/8/8/3K4/8/8/n4Q2 b - - 0 1", 1, 2},
        {"7k/8/8/8/3K4/8/8/5Q2 b - - 0 1", 0, 1},     // no officer at all
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 10);
        EXPECT_EQ(HasFreeBlackOfficerMove(b), c.freeOfficer) << c.fen;
        EXPECT_EQ(CountFreeBlackPiecesWithoutMateInOne(b), c.freeWithoutMateInOne) << c.fen;
    }
}

TEST(BlackMobility, CountsStopAtTheirCaps) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/1r6/2b5/8/8/5n2/6r1/K6Q b - - 0 1", 10);
    EXPECT_EQ(CountBlackPiecesWithoutMateInOne(b), 5);
    EXPECT_EQ(CountFreeBlackPiecesWithoutMateInOne(b), 3);
    EXPECT_EQ(HasFreeBlackOfficerMove(b), 1);
    EXPECT_EQ(HasBlackOfficerWithoutMateInFour(b), 1);
}

// Pawns never count; a pinned piece that cannot move along its pin does not.
TEST(BlackMobility, MobileNonPawnsLeaveThePawnsOut) {
    const struct {
        const char* fen;
        int plies;
        int expected;
    } cases[] = {
        {"4k3/4p3/8/8/8/8/8/4K3 b - - 0 1", 10, 1},   // the king; the pawn is not counted
        {"4k3/8/8/8/8/8/8/4K2n b - - 0 1", 10, 2},    // the king and the knight
        {"4k3/4b3/8/8/8/8/8/4R1K1 b - - 0 1", 10, 1}, // the bishop is pinned on the e-file
        {"4k3/4b3/8/8/8/8/8/4R1K1 w - - 0 1", 11, 1}, // White passes first
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, c.plies);
        EXPECT_EQ(CountMobileBlackNonPawns(b), c.expected) << c.fen;
    }
}

} // namespace

}  // namespace solver_measures_black_mobility_test
