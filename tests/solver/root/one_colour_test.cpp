#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/heuristic_bits.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "solver/root/global_root_probe.h"
#include "solver/root/one_colour.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace solver_root_one_colour_test {

namespace {

struct OneColour : ::testing::Test {
    TSearchFixture fx;
    TChessboard* node = nullptr;
    // Bishops on opposite colours, a node below the root with 13 plies left.
    void SetUp() override {
        node = &fx.SetRoot("8/8/3k4/8/8/3BK3/8/6b1 w - - 0 1", 15, 1, SH_ONECOLORPLAYPOSSIBLE);
        node->m_nPlies = 13;
    }
};

TEST_F(OneColour, TestFailsOnItsEdges) {
    TChessboard same = *node;
    std::swap(same.m_aBoard[6], same.m_aBoard[7]); // black bishop g1 -> h1, the white bishop's colour
    EXPECT_FALSE(TestOneColourPlay(&same));
    TChessboard twelve = *node;
    twelve.m_nPlies = 12;
    EXPECT_FALSE(TestOneColourPlay(&twelve));
    TChessboard fresh = *node;
    fresh.m_nPlies = fresh.m_nRootPlies;
    EXPECT_FALSE(TestOneColourPlay(&fresh));
    TChessboard off = *node;
    off.m_nHeuristics = 0;
    EXPECT_FALSE(TestOneColourPlay(&off));
}

// The white king on the white bishop's colour, the black bishop far from its
// king on the other colour, no pawns or knights: the reduction applies below
// the root (a defender node after White's move) and at the root of a solve from
// a played position, but not at the root of a fresh solve.
TEST(OneColourSwitch, HoldsBelowTheRootAndAtAPlayedRoot) {
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("8/8/3k4/8/8/3B4/2K5/6b1 w - - 0 1", 15, 1, SH_ONECOLORPLAYPOSSIBLE);
    EXPECT_FALSE(TestOneColourPlay(&root));
    TChessboard& defender = fx.Play(root, "c2b3");
    ASSERT_EQ(defender.m_nPlies, 14);
    EXPECT_TRUE(TestOneColourPlay(&defender));
    ApplyOneColourPlay(&defender);
    EXPECT_EQ(defender.m_nColorPlay & 3, 1); // d3 is a light square
    EXPECT_EQ(defender.m_aBoard[6], EMPTY);

    TSearchFixture played;
    TChessboard& playedRoot =
        played.SetRoot("8/8/3k4/8/8/3B4/2K5/6b1 w - - 0 1", 15, 1, SH_ONECOLORPLAYPOSSIBLE);
    ASSERT_NE(playedRoot.m_pProblem, nullptr);
    playedRoot.m_pProblem->m_bFromPlayedPosition = 1;
    EXPECT_TRUE(TestOneColourPlay(&playedRoot));
    TChessboard nearKing = playedRoot; // the black bishop next to its king, unattacked: it stays
    std::swap(nearKing.m_aBoard[6], nearKing.m_aBoard[SquareOf(4, 4)]);
    EXPECT_FALSE(TestOneColourPlay(&nearKing));
}

// The transform changes the colour mode, the key, the black bishop's square
// and Black's bishop count, and nothing else of the node (the callers bring
// the node back from a copy).
TEST_F(OneColour, TransformTakesTheBlackBishopOffAndNothingElse) {
    const TChessboard before = *node;
    ApplyOneColourPlay(node); // white bishop d3: a light square
    EXPECT_EQ(node->m_nColorPlay & 3, 1);
    EXPECT_EQ(node->m_nColorPlay & ~3, before.m_nColorPlay & ~3);
    EXPECT_EQ(node->m_aBoard[6], EMPTY);
    EXPECT_EQ(node->m_aPieceCounts[CNT_BB], 0);
    EXPECT_EQ(node->m_nSubproblemKey, GetSubproblemKey(node));
    TChessboard rest = *node;
    rest.m_aBoard[6] = before.m_aBoard[6];
    rest.m_aPieceCounts[CNT_BB] = before.m_aPieceCounts[CNT_BB];
    rest.m_nColorPlay = before.m_nColorPlay;
    rest.m_nSubproblemKey = before.m_nSubproblemKey;
    EXPECT_EQ(std::memcmp(&rest, &before, sizeof rest), 0);
}

TEST(RootProbe, BareKingsAndShortRootsAreAnsweredByNoRegister) {
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("7k/8/8/8/8/8/8/K7 w - - 0 1", 15);
    root.m_nFlags112 |= F112_GLOBAL_REGISTER;
    EXPECT_FALSE(ProbeRootInGlobalRegister(&root, TRootProbeForm::A));
    EXPECT_EQ(root.m_nFlags112 & F112_GLOBAL_REGISTER, 0);
    TChessboard& nine = fx.SetRoot("7k/8/8/8/8/8/Q7/K7 w - - 0 1", 9);
    nine.m_nFlags112 |= F112_GLOBAL_REGISTER;
    EXPECT_FALSE(ProbeRootInGlobalRegister(&nine, TRootProbeForm::B));
    EXPECT_EQ(nine.m_nFlags112 & F112_GLOBAL_REGISTER, 0);
}

} // namespace

}  // namespace solver_root_one_colour_test
