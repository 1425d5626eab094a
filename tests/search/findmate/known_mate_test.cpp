#include <gtest/gtest.h>

#include "search/findmate/known_mate.h"
#include "support/search_fixture.h"

namespace search_findmate_known_mate_test {

namespace {

// A position the register knows: mate count 7, no-mate count 0.
struct KnownMate : ::testing::Test {
    TSearchFixture fx;
    TChessboard* node = nullptr;
    void SetUp() override {
        node = &fx.SetRoot("7k/8/6K1/8/8/8/8/1R6 w - - 0 1", 11);
        fx.problem.m_TempRegister.InsertBoard(7, node->m_aBoard, true);
    }
    uint8_t At(uint16_t plies, uint16_t budget) {
        node->m_nPlies = plies;
        return ProbeKnownMate(node, budget);
    }
};

TEST_F(KnownMate, MateCountAnswersLongerBudgets) {
    EXPECT_EQ(At(7, 5), KNOWN_MATE);
    EXPECT_EQ(At(9, 5), KNOWN_MATE);
    EXPECT_EQ(At(5, 5), KNOWN_UNKNOWN);
}

TEST_F(KnownMate, NoMateCountAnswersShorterBudgets) {
    fx.problem.m_TempRegister.InsertBoard(3, node->m_aBoard, false);
    EXPECT_EQ(At(3, 5), KNOWN_NO_MATE);
    EXPECT_EQ(At(5, 5), KNOWN_UNKNOWN);
}

TEST_F(KnownMate, ShortRootsNeverAskTheRegister) {
    node->m_nRootPlies = 9;
    EXPECT_EQ(At(7, 5), KNOWN_UNKNOWN);
    // With a budget of 6 the short tests run: Rb1-b8 mates at once.
    EXPECT_EQ(At(1, 6), KNOWN_MATE);
    EXPECT_EQ(At(3, 6), KNOWN_MATE);
    EXPECT_EQ(At(7, 6), KNOWN_MATE);
}

TEST_F(KnownMate, AnEnPassantChanceHidesTheEntry) {
    TChessboard& child = fx.Play(fx.SetRoot("7k/8/8/8/3p4/8/4P3/K7 w - - 0 1", 11), "e2e4");
    fx.problem.m_TempRegister.InsertBoard(10, child.m_aBoard, true);
    // The entry holds for the board, but Black may take en passant here.
    EXPECT_EQ(ProbeKnownMateInRegister(&child), KNOWN_UNKNOWN);
}

} // namespace

}  // namespace search_findmate_known_mate_test
