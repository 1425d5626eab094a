// The five- and seven-ply mate searches with the temporary register: when they
// look up and store, what they store, and the short nodes they hand on.
#include <gtest/gtest.h>

#include "chess/predicates/mates/mate_in_two.h"
#include "problems/problem.h"
#include "registers/aggregated_register.h"
#include "search/analysers/searches/quick_mate.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"
#include "chess/board/heuristic_bits.h"

namespace search_analysers_searches_quick_mate_test {

namespace {

// Published problems (tests/data/directmates.tsv), each shortest.
constexpr const char* kMateInTwo = "2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 w - - 0 1";     // loyd:86
constexpr const char* kMateInThree = "8/8/Q4N2/5k2/1p3P2/4P3/6P1/1K6 w - - 0 1"; // dawson:552

class QuickMate : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Problem.m_TempRegister.SetCapacity(256);
        m_Problem.m_TempRegister.m_nCapacity = 100000;
    }
    void Root(TStandaloneBoard& root, const char* fen, int plies, int rootPlies) {
        SetRootFromFEN(root, fen, plies);
        root.m_nRootPlies = uint16_t(rootPlies);
        root.m_pProblem = &m_Problem;
        m_Problem.m_nPliesCopy = uint16_t(rootPlies);
    }
    uint32_t Entries() const { return m_Problem.m_TempRegister.GetElementsIn(); }
    TMateCounts Counts(const TChessboard& node) {
        TMateCounts counts{};
        m_Problem.m_TempRegister.GetCounts(node.m_aBoard, counts);
        return counts;
    }
    TChessProblem m_Problem;
};

TEST_F(QuickMate, ShortSolvesLeaveTheRegisterAlone) {
    TStandaloneBoard root;
    Root(root, kMateInThree, 9, 9);
    EXPECT_EQ(FindQuickMate(root), 1);
    EXPECT_EQ(FindQuickMateDeep(root), 1);
    EXPECT_EQ(Entries(), 0u);
}

TEST_F(QuickMate, VerdictsStoredUnderTheFunctionsDepth) {
    TStandaloneBoard root;
    Root(root, kMateInThree, 9, 11);
    EXPECT_EQ(FindQuickMate(root), 1);
    EXPECT_EQ(Counts(root).m_nMate, 5);
    // Asked again, the register answers: a board Black could not reach is not searched.
    const uint32_t entries = Entries();
    EXPECT_EQ(FindQuickMate(root), 1);
    EXPECT_EQ(Entries(), entries);

    TStandaloneBoard deep;
    TChessProblem other;
    other.m_TempRegister.SetCapacity(256);
    other.m_TempRegister.m_nCapacity = 100000;
    SetRootFromFEN(deep, kMateInThree, 9);
    deep.m_nRootPlies = 11;
    deep.m_pProblem = &other;
    other.m_nPliesCopy = 11;
    EXPECT_EQ(FindQuickMateDeep(deep), 1);
    TMateCounts counts{};
    ASSERT_TRUE(other.m_TempRegister.GetCounts(deep.m_aBoard, counts));
    EXPECT_EQ(counts.m_nMate, 7);
}

// The seven-ply search builds on the five-ply one below each reply; a
// five-ply answer it could not settle (here a doubtful mark of the heuristic
// pass on every grandchild) is no proof, and no "no mate" within seven is
// stored on it. White does mate within seven plies (Kb6 and Rh8).
TEST(QuickMateOpenAnswers, NoNoMateIsStoredOnAnOpenShorterAnswer) {
    TSearchFixture f;
    TChessboard& node = f.SetRoot("k7/8/2K5/8/8/8/8/7R w - - 0 1", 7, 1, SH_3MOVESTOMATE);
    node.m_nRootPlies = 11;
    f.ForEachReplyPosition(node, [&](TChessboard& grandchild) {
        f.problem.m_TempRegister.AddToSubregister(5, grandchild.m_aBoard, node.m_nHeuristics, node.m_nSubproblemKey);
    });
    EXPECT_EQ(FindQuickMateDeep(node), 0);
    EXPECT_NE(f.RegisterAnswer(node, 7), REG_NO_MATE);
}

TEST_F(QuickMate, NoMateWithinFivePliesIsStored) {
    TStandaloneBoard root;
    // A shortest four-mover (loyd:281): no mate within five plies.
    Root(root, "8/8/8/3R4/8/5K2/4n2p/7k w - - 0 1", 9, 11);
    EXPECT_EQ(FindQuickMate(root), 0);
    EXPECT_EQ(Counts(root).m_nNoMate, 5);
    EXPECT_EQ(FindQuickMateDeep(root), 1);
}

TEST_F(QuickMate, FourPliesAskTheMateInTwo) {
    for (const char* fen : {kMateInTwo, kMateInThree}) {
        TStandaloneBoard four, three;
        Root(four, fen, 4, 11);
        Root(three, fen, 3, 9);
        EXPECT_EQ(FindQuickMate(four), FindMateInTwoCached(three)) << fen;
    }
}

TEST_F(QuickMate, AStopForAllThreadsStoresNothing) {
    TStandaloneBoard root;
    Root(root, kMateInThree, 9, 11);
    m_Problem.m_nControl = 3;
    m_Problem.m_shControlThreadNo = -1;
    EXPECT_EQ(FindQuickMate(root), 1);
    EXPECT_EQ(FindQuickMateDeep(root), 1);
    EXPECT_EQ(Entries(), 0u);
    m_Problem.m_nControl = 0;
    EXPECT_EQ(FindQuickMate(root), 1);
    EXPECT_GT(Entries(), 0u);
}

} // namespace

}  // namespace search_analysers_searches_quick_mate_test
