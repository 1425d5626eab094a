#include "search/seasnake/generator/seven_ply_probes.h"

#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/defence/short_mate.h"
#include "support/search_fixture.h"

namespace search_seasnake_generator_seven_ply_probes_test {

namespace {

// Published problems from tests' directmate list, each with a single key.
constexpr const char* kMateInFour = "8/8/1p3p2/8/2k5/Q7/4R3/2K5 w - - 0 1";   // loyd:807, key a3d6
constexpr const char* kMateInThree = "8/8/Q4N2/5k2/1p3P2/4P3/6P1/1K6 w - - 0 1"; // dawson:552

TEST(SevenPlyMate, PublishedMateInFourAndItsKey) {
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot(kMateInFour, 7);
    root.m_nRootPlies = 11; // as deep inside a longer solve: the verdict is stored
    EXPECT_EQ(IsMateWithinSevenPlies(root), 1);
    EXPECT_EQ(TSearchFixture::MoveText(fx.data->m_MatingMove), "a3d6");
    EXPECT_EQ(fx.RegisterAnswer(root, 7), REG_MATE);
}

TEST(SevenPlyMate, PublishedMateInFiveHasNoMateInFour) {
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("8/8/8/8/4N3/6Kp/7N/6k1 w - - 0 1", 7); // loyd:322, shortest #5
    root.m_nRootPlies = 11;
    EXPECT_EQ(IsMateWithinSevenPlies(root), 0);
    // "No mate" is stored only when every five-ply answer below was proven;
    // a mate never is.
    EXPECT_NE(fx.RegisterAnswer(root, 7), REG_MATE);
    // Stores wait for a longer solve.
    TSearchFixture shortSolve;
    TChessboard& top = shortSolve.SetRoot(kMateInFour, 7);
    EXPECT_EQ(IsMateWithinSevenPlies(top), 1);
    EXPECT_NE(shortSolve.RegisterAnswer(top, 7), REG_MATE);
}

// The probe is an exact search: a heuristic that would cut one of Black's
// replies as doubtful must not hide a mate that is there.
TEST(SevenPlyMate, HeuristicsWordHidesNoMate) {
    const uint32_t words[] = {SH_AREKINGSNEAR,        SH_KEEPKINGONTHEEDGE, SH_KEEPKINGWITHINEXTEDGE,
                              SH_DONTRECEDEBLACKKING, SH_DONTLOSEANYFIGURES, SH_KEEPKINGNEARCORNER,
                              SH_3MOVESTOMATE,        SH_SINGLEQUEENMATE,   SH_ASSERTBLACKKINGSURROUNDED};
    for (const uint32_t word : words) {
        TSearchFixture fx;
        TChessboard& root = fx.SetRoot(kMateInFour, 7, 1, word);
        EXPECT_EQ(IsMateWithinSevenPlies(root), 1) << std::hex << word;
        EXPECT_EQ(TSearchFixture::MoveText(fx.data->m_MatingMove), "a3d6") << std::hex << word;
    }
}

TEST(SevenPlyMate, FewerPliesAreTheShortMate) {
    const struct {
        const char* fen;
        int plies;
        uint8_t expected;
    } cases[] = {
        {kMateInThree, 5, 1},
        {kMateInFour, 5, 0},
        {kMateInFour, 3, 0},
        {"7k/5K2/8/8/8/8/8/6Q1 w - - 0 1", 5, 1},
        {"7k/5K2/8/8/8/8/8/6Q1 w - - 0 1", 1, 1},
    };
    for (const auto& c : cases) {
        TSearchFixture fx;
        TChessboard& root = fx.SetRoot(c.fen, uint16_t(c.plies));
        EXPECT_EQ(IsMateWithinSevenPlies(root), c.expected) << c.fen << " " << c.plies;
        EXPECT_EQ(IsMateWithinSevenPlies(root) != 0, IsShortMate(root) != 0) << c.fen << " " << c.plies;
    }
}

TEST(TrackedPieceMate, ArrivalOnTheGoalAnswersTheReply) {
    // Black can only play Na1-c2; no mate is near. With c2 as the goal of the
    // knight that reply counts as answered; without a goal it is searched.
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("7k/7p/7P/3B4/8/1p6/1P6/n4K2 w - - 0 1", 5);
    const uint8_t a1 = 0, c2 = 10;
    EXPECT_EQ(IsMateWithTrackedPiece(root, a1, c2), 1);
    EXPECT_EQ(IsMateWithTrackedPiece(root, a1, NO_SQUARE), 0);
    EXPECT_EQ(IsMateWithTrackedPiece(root, NO_SQUARE, c2), 0);
    // A mate in one needs no tracking.
    TChessboard& mate = fx.SetRoot("7k/5K2/8/8/8/8/8/6Q1 w - - 0 1", 5);
    EXPECT_EQ(IsMateWithTrackedPiece(mate, NO_SQUARE, NO_SQUARE), 1);
}

} // namespace

}  // namespace search_seasnake_generator_seven_ply_probes_test
