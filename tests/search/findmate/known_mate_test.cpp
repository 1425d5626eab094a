#include "search/findmate/known_mate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "search/findmate/register_access.h"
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

// The register keys a position by its board; the board shows a castling
// right (king on e1, rook on h1) that the line below the root has kept (the
// knight went and came back) or lost (the king did). A mate proven with the
// right is no mate without it: the entry answers only where the board tells
// the right, as the forced-mate levels that store such mates decide, and the
// searches store only there as well.
TEST(KnownMateRights, AnEntryAnswersOnlyWhereTheBoardTellsTheCastlingRight) {
    struct Case {
        const char* line;
        bool rightKept;
    } cases[] = {{"a1b3 e8d8 b3a1 d8e8", true}, {"e1f1 e8d8 f1e1 d8e8", false}};
    for (const Case& c : cases) {
        TSearchFixture fx;
        TChessboard* node = &fx.SetRoot("4k3/8/8/8/8/8/8/N3K2R w K - 0 1", 13);
        fx.problem.m_TempRegister.InsertBoard(9, node->m_aBoard, true);
        for (size_t at = 0; at < std::strlen(c.line); at += 5)
            node = &fx.Play(*node, std::string(c.line + at, 4));
        ASSERT_EQ(node->m_nPlies, 9);
        EXPECT_EQ(ProbeKnownMateInRegister(node), c.rightKept ? KNOWN_MATE : KNOWN_UNKNOWN) << c.line;
        EXPECT_EQ(findmate::MayStore(*node), c.rightKept) << c.line;
    }
}

} // namespace

}  // namespace search_findmate_known_mate_test
