#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "chess/board/fen.h"
#include "chess/board/heuristic_bits.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "services/options.h"
#include "solver/root/global_root_probe.h"
#include "solver/root/one_colour.h"
#include "solver/root/preanalysis.h"
#include "solver/root/root_driver.h"
#include "solver/solve_entry.h"
#include "support/board_builder.h"
#include "support/problem_test_helpers.h"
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

// What the solve entry's drivers saw of their root when the pre-analysis
// asked for the heuristics, just before the passes are set up.
struct TRootSeen {
    int asked = 0;
    bool word = false;    // the chosen heuristics hold the one-colour switch
    bool reduced = false; // the root passes the transform's test as it stands
    bool played = false;  // it would pass it in a solve from a played position
};
TRootSeen g_RootSeen;

int NoteRoot(TChessboard* node, int, TMove*) {
    ++g_RootSeen.asked;
    g_RootSeen.word = (node->m_nHeuristics & SH_ONECOLORPLAYPOSSIBLE) != 0;
    g_RootSeen.reduced = TestOneColourPlay(node);
    const uint8_t saved = node->m_pProblem->m_bFromPlayedPosition;
    node->m_pProblem->m_bFromPlayedPosition = 1;
    g_RootSeen.played = TestOneColourPlay(node);
    node->m_pProblem->m_bFromPlayedPosition = saved;
    return 1;
}

std::set<std::string> UciKeys(const TMoveList& keys) {
    std::set<std::string> set;
    for (const TMove& m : keys)
        set.insert(TSearchFixture::MoveText(m));
    return set;
}

// Mate in seven (Ke2-f1 and Bd5 mate whatever Black does): bishops on
// opposite colours, the white king and pawn on the white bishop's colour. A
// solve from the problem's start, as the console runner and the window's
// solve make it, never reduces its root, on one thread or on the root-move
// workers: the reduced board is only for solves below a played position. So
// no key of such a solve comes from the reduced board.
TEST(OneColourSwitch, ASolveFromTheStartNeverReducesItsRoot) {
    for (const unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(std::to_string(threads) + " thread(s)");
        ThreadSettingsScope scope{threads, threads};
        TChessProblem problem;
        problem.m_nId = 1;
        problem.m_ResultRegister.m_bNoFiles = 1;
        bool castling = false, enPassant = false;
        ASSERT_TRUE(SetFromFEN(*problem.m_pBoard, "8/b4B2/8/8/8/7P/4K2p/7k w - - 0 1", castling, enPassant));
        problem.m_nPlies = problem.m_nPliesCopy = 13;
        problem.m_nOptions |= OPT_ALLSOLUTIONS;
        problem.m_pfnOnPreanalysis = &NoteRoot;
        g_RootSeen = {};
        g_bAskForHeuristicsOnce.store(1);
        SetResultLineSink([](const std::string&) {});
        const TMoveList keys =
            SolveProblem(&problem, nullptr, nullptr, 0, nullptr, nullptr, 0, 0, nullptr, nullptr);
        SetResultLineSink(nullptr);
        g_bAskForHeuristicsOnce.store(0);
        EXPECT_EQ(problem.RootSolver() != nullptr, threads > 1);
        ASSERT_EQ(g_RootSeen.asked, 1);
        EXPECT_TRUE(g_RootSeen.word);
        EXPECT_TRUE(g_RootSeen.played);
        EXPECT_FALSE(g_RootSeen.reduced);
        EXPECT_EQ(UciKeys(keys), (std::set<std::string>{"e2f1"}));
        problem.ReleaseSearchData();
    }
}

// A solve from a played position reduces its root (as the window's played
// solves do) and still reports the keys of the whole board: a key the reduced
// board proves (Ke2-f1, a light square), and one it refuses to play (Kf3-f2,
// a dark square), which the passes over the whole board then find.
TEST(OneColourSwitch, APlayedRootKeepsTheKeysOfTheWholeBoard) {
    struct TCase {
        const char* fen;
        const char* key;
    } cases[] = {{"8/b4B2/8/8/8/7P/4K2p/7k w - - 0 1", "e2f1"}, {"B7/8/8/8/5b2/5K2/7p/7k w - - 0 1", "f3f2"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.fen);
        for (const uint32_t word : {uint32_t(SH_ONECOLORPLAYPOSSIBLE), 0u}) {
            TSearchFixture fx;
            fx.problem.m_nSolveMode = 2;
            fx.problem.m_ResultRegister.m_bNoFiles = 1;
            fx.SetRoot(c.fen, 13, 1, word);
            fx.root->m_nSubproblemKey = GetSubproblemKey(*fx.root);
            fx.problem.m_bFromPlayedPosition = 1;
            EXPECT_EQ(TestOneColourPlay(fx.root), word != 0);
            TMoveList keys;
            EXPECT_EQ(StartSolving(fx.root, 13, &keys, 0, false, false, false, false, 1), 1);
            fx.problem.m_bFromPlayedPosition = 0;
            EXPECT_EQ(UciKeys(keys), (std::set<std::string>{c.key})) << "heuristics word " << word;
        }
    }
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
