// The best-defence variant of the attacker level: its two node counters and
// what it records of the positions it analysed.
#include <gtest/gtest.h>

#include "chess/movegen/mate_in_one.h"
#include "search/findmate/findmate_levels.h"
#include "support/search_fixture.h"

namespace {

// The best-defence attacker level below the top defender level, moves log off.
int AttackBestDefence(TChessboard* node, bool probeRegister) {
    return FindMateLevel<2, false>(node, probeRegister);
}

TEST(BestDefenceLevel, OnePlyCountsInBothCountersAndRecordsNothing) {
    const char* fens[] = {"k7/8/1K6/8/8/8/8/7R w - - 0 1", "k7/8/8/8/8/8/8/K6R w - - 0 1"};
    for (const char* fen : fens) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(fen, 1);
        f.problem.m_bUseAnalysedPositions = 1; // an analysis is running
        const uint64_t nodes = f.problem.m_nNodes.load(), nodes2 = f.problem.m_nNodes2.load();
        const int expected = IsMateInOne(root) ? 1 : 0;
        EXPECT_EQ(AttackBestDefence(&root, false) > 0 ? 1 : 0, expected) << fen;
        EXPECT_EQ(f.problem.m_nNodes.load(), nodes + 1) << fen;
        EXPECT_EQ(f.problem.m_nNodes2.load(), nodes2 + 1) << fen;
        EXPECT_TRUE(f.problem.m_mapAnalysedPositions.empty()) << fen;
    }
}

TEST(BestDefenceLevel, TheSolvingVariantLeavesTheSecondCounter) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/1K6/8/8/8/8/7R w - - 0 1", 1);
    const uint64_t nodes2 = f.problem.m_nNodes2.load();
    EXPECT_GT(Attack(&root, false), 0);
    EXPECT_EQ(f.problem.m_nNodes2.load(), nodes2);
}

} // namespace
